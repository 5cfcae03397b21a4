// What a CHAIN carries beside the screen, after the hand-over file's terminator: the keys
// typed ahead and the COMMON values, taken back by position or by name, and damaged or cut
// sections that must take back only what stands whole before the damage.
#include "runtime/compiled/arrays.h"
#include "runtime/compiled/chain_common.h"
#include "runtime/input/keyboard.h"
#include "tests/frame/chain_support.h"

#include <string>
#include <vector>

using namespace chain_test;

namespace {

std::vector<KeyPair> keys_taken() {
  std::vector<KeyPair> keys;
  for (KeyPair k; key_take(&k);) keys.push_back(k);
  return keys;
}

// The section after the terminator: two keys in the BIOS buffer, none read ahead, the
// COMMON bytes as given.
std::string carried(const std::string& common) {
  std::string bytes;
  chain_word_append(bytes, CHAIN_TAG_CARRIED);
  chain_word_append(bytes, 2);
  bytes += "a\x1E" "b\x30";
  chain_word_append(bytes, 0);
  chain_word_append(bytes, int32_t(common.size()));
  return bytes + common;
}

struct Values {
  int16_t count = 0;
  double exact = 0;
  BasicString* name = nullptr;
  BasicArray table{ARRAY_SINGLE};
  BasicArray names{ARRAY_STRING};
};

// The sender's COMMON list: an INTEGER, a DOUBLE, a string, a SINGLE array of two
// dimensions and a string array.
std::string common_bytes() {
  int16_t count = -7;
  double exact = 1.0 / 3;
  BasicString* name = string_from_text("Ada");
  BasicArray table{ARRAY_SINGLE};
  const int32_t lower[] = {1, 0}, upper[] = {3, 1};
  array_dim(table, 2, lower, upper);
  array_at<float>(table, 3, 1) = 2.5f;
  BasicArray names{ARRAY_STRING};
  const int32_t low[] = {0}, high[] = {2};
  array_dim(names, 1, low, high);
  string_assign(array_at<BasicString*>(names, 2), string_from_text("two"));
  common_put("COUNT%", ARRAY_INTEGER, &count);
  common_put("EXACT#", ARRAY_DOUBLE, &exact);
  common_put("NAME$", ARRAY_STRING, name);
  common_put("TABLE!()", ARRAY_SINGLE | COMMON_ARRAY, &table);
  common_put("NAMES$()", ARRAY_STRING | COMMON_ARRAY, &names);
  std::string bytes = ChainCommonBytes;
  program_run_file(string_from_text("no program of this name"));  // starts the next list afresh
  error_take();
  array_erase(table);
  array_erase(names);
  return bytes;
}

void take_all(Values& v, bool by_name) {
  v.name = string_new(0, 0);
  auto take = by_name ? common_take_named : common_take;
  take("COUNT%", ARRAY_INTEGER, &v.count);
  take("EXACT#", ARRAY_DOUBLE, &v.exact);
  take("NAME$", ARRAY_STRING, v.name);
  take("TABLE!()", ARRAY_SINGLE | COMMON_ARRAY, &v.table);
  take("NAMES$()", ARRAY_STRING | COMMON_ARRAY, &v.names);
  common_taken();
}

std::string text(const BasicString* s) { return std::string(reinterpret_cast<const char*>(s->chars), size_t(s->length)); }

}  // namespace

TEST_F(ChainFolder, KeysAndCommonValuesComeBackByPositionAndByName) {
  keyboard_clear(0, 0);  // the buffer as start-up leaves it
  const std::string common = common_bytes();
  for (bool by_name : {false, true}) {
    write("chain500.tmp", chain_file_bytes(folder.string()) + carried(common));
    ASSERT_EQ(receive(announcing("chain500.tmp")), 0);
    const std::vector<KeyPair> keys = keys_taken();
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].character, 'a');
    EXPECT_EQ(keys[1].scan, 0x30);
    Values v;
    take_all(v, by_name);
    EXPECT_EQ(error_take(), 0);
    EXPECT_EQ(v.count, -7);
    EXPECT_EQ(v.exact, 1.0 / 3);
    EXPECT_EQ(text(v.name), "Ada");
    ASSERT_EQ(v.table.dimensions, 2);
    EXPECT_EQ(array_bound(v.table, 1, 1, 0), 3);
    EXPECT_EQ(array_at<float>(v.table, 3, 1), 2.5f);
    EXPECT_EQ(text(array_at<BasicString*>(v.names, 2)), "two");
    EXPECT_EQ(array_at<BasicString*>(v.names, 1)->length, 0u);
    // A DIM of the same bounds keeps what came; other bounds are a second DIM.
    const int32_t lower[] = {1, 0}, upper[] = {3, 1};
    array_dim_common(v.table, 2, lower, upper);
    EXPECT_EQ(error_take(), 0);
    EXPECT_EQ(array_at<float>(v.table, 3, 1), 2.5f);
    const int32_t other[] = {4, 1};
    array_dim_common(v.table, 2, lower, other);
    EXPECT_EQ(error_take(), 10);
    array_erase(v.table);
    array_erase(v.names);
  }
}

TEST_F(ChainFolder, ACommonListOfOtherTypesIsATypeMismatchAndTakesNothingMore) {
  const std::string common = common_bytes();
  write("chain501.tmp", chain_file_bytes(folder.string()) + carried(common));
  ASSERT_EQ(receive(announcing("chain501.tmp")), 0);
  keys_taken();
  int16_t count = 0;
  BasicString* name = string_new(0, 0);
  int32_t wrong = 5;
  common_take("C%", ARRAY_INTEGER, &count);
  common_take("X&", ARRAY_LONG, &wrong);  // a DOUBLE was sent here
  EXPECT_EQ(error_take(), 13);
  common_take("N$", ARRAY_STRING, name);
  common_taken();
  EXPECT_EQ(count, -7);
  EXPECT_EQ(wrong, 5);
  EXPECT_EQ(name->length, 0u);
  // By name, a kind that differs is simply not the variable asked for.
  write("chain502.tmp", chain_file_bytes(folder.string()) + carried(common));
  ASSERT_EQ(receive(announcing("chain502.tmp")), 0);
  keys_taken();
  common_take_named("COUNT%", ARRAY_LONG, &wrong);
  common_taken();
  EXPECT_EQ(error_take(), 0);
  EXPECT_EQ(wrong, 5);
}

TEST_F(ChainFolder, ACutCarriedSectionGivesBackOnlyWhatStandsWholeBeforeTheCut) {
  const std::string whole = carried(common_bytes());
  const std::string head = chain_file_bytes(folder.string());
  for (size_t cut = 0; cut <= whole.size(); ++cut) {
    keyboard_clear(0, 0);
    write("chain503.tmp", head + whole.substr(0, cut));
    ASSERT_EQ(receive(announcing("chain503.tmp")), 0) << cut;
    EXPECT_FALSE(exists("chain503.tmp"));
    // The keys come back once their count and both pairs are there.
    EXPECT_EQ(keys_taken().size(), cut >= 12 ? 2u : 0u) << cut;
    Values v;
    take_all(v, false);
    error_take();
    if (cut < whole.size()) {
      EXPECT_EQ(v.names.dimensions, 0) << cut;
    }
    array_erase(v.table);
    array_erase(v.names);
  }
}

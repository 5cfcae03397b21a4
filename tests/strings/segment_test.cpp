// The segment string area inside DosMemory: placement, the permanent strings, 4-byte
// descriptors growing down from the top, compaction that keeps them current, and the ends
// of its space.
#include "tests/strings/strings_testing.h"

using namespace strings_testing;

using SegmentAreaTest = FreshStrings;

namespace {
// The (length, offset) a BASIC program reads at a descriptor offset.
std::pair<int, int> descriptor_at(uint16_t offset) {
  // Descriptor offsets are counted from the start of the segment area inside DosMemory. Word 0 is
  // the length and word 2 the character offset, each read little-endian by descriptor_word.
  const uint8_t* d = DosMemory + SEGMENT_AREA_OFFSET + offset;
  return {descriptor_word(d, 0), descriptor_word(d, 2)};
}
// Places a non-temporary string at the segment's `used`. The descriptor is written only after the
// characters are copied, because it records the current length and offset.
BasicString* segment_variable(const std::string& value) {
  BasicString* s = string_new_in_segment(uint32_t(value.size()), 0);
  if (!value.empty()) std::memcpy(s->chars, value.data(), value.size());
  segment_descriptor_write(s);
  return s;
}
}  // namespace

// The loop requires the top 8 bytes to stay zero, so the first descriptor sits at 65536 - 8 - 4 =
// 65524 and the next one at 65520. Characters begin at offset 256. The empty string therefore
// reads (0, 256), the space also starts at 256, and used is 256 + 0 + 1 = 257.
TEST_F(SegmentAreaTest, PermanentStringsSitBelowTheReservedTop) {
  EXPECT_EQ(SegmentStringArea.start, DosMemory + 0x500);
  for (int i = 65528; i < 65536; ++i) EXPECT_EQ(SegmentStringArea.start[i], 0) << i;
  EXPECT_EQ(PermanentEmptyString->length, 0);
  EXPECT_EQ(PermanentEmptyString->segment_descriptor_offset, 65524);
  EXPECT_EQ(descriptor_at(65524), std::make_pair(0, 256));
  EXPECT_EQ(text(PermanentSpaceString), " ");
  EXPECT_EQ(PermanentSpaceString->segment_descriptor_offset, 65520);
  EXPECT_EQ(descriptor_at(65520), std::make_pair(1, 256));
  EXPECT_EQ(SegmentStringArea.top, 65520);
  EXPECT_EQ(SegmentStringArea.used, 257);
}

// The 4-byte temporary takes offsets 257..260 and no descriptor. The variable made next starts at
// 261, and its descriptor goes 4 below the top, at 65516.
TEST_F(SegmentAreaTest, TemporariesGetNoDescriptorVariablesDo) {
  BasicString* t = string_new_in_segment(4, 1);
  EXPECT_EQ(t->segment_descriptor, nullptr);
  EXPECT_EQ(t->in_segment_area, 1);
  BasicString* v = segment_variable("abc");
  EXPECT_EQ(v->segment_descriptor_offset, 65516);
  EXPECT_EQ(descriptor_at(65516), std::make_pair(3, 257 + 4));
  EXPECT_EQ(memory_violation(), "");
}

// Trace: a sits at 257, b at 261 and c at 30261, so used is 30267 and the top is 65508 after three
// descriptors. Releasing b leaves used alone, and 65508 - 30267 = 35241 bytes cannot hold 36000
// characters plus a descriptor. Compaction closes b's hole, moving c to 261 and used to 267, and d
// lands right after c.
TEST_F(SegmentAreaTest, ReleaseKeepsUsedAndCompactionRewritesMovedDescriptors) {
  BasicString* a = segment_variable("aaaa");
  BasicString* b = segment_variable(std::string(30000, 'b'));
  BasicString* c = segment_variable("cccccc");
  int32_t used = SegmentStringArea.used;
  string_release(b);
  EXPECT_EQ(SegmentStringArea.used, used) << "space comes back only by compaction";
  BasicString* d = segment_variable(std::string(36000, 'd'));  // needs the hole
  EXPECT_EQ(text(a), "aaaa");
  EXPECT_EQ(text(c), "cccccc");
  EXPECT_EQ(c->chars, a->chars + 4) << "moved down with no slack";
  // Compaction moved c, so its descriptor must carry the new offset; otherwise a BASIC program
  // would read characters from the old place.
  EXPECT_EQ(descriptor_at(c->segment_descriptor_offset),
            std::make_pair(6, int(c->chars - SegmentStringArea.start)));
  EXPECT_EQ(d->chars, c->chars + 6);
  EXPECT_EQ(memory_violation(), "");
}

// The temporary is the last string and ends at used. Assigning it hands its characters to v
// instead of copying them, and v's descriptor must follow them to the new place.
TEST_F(SegmentAreaTest, TakeOverAndGrowthKeepTheDescriptorCurrent) {
  BasicString* v = segment_variable("x");
  BasicString* t = string_new_in_segment(5, 1);
  std::memcpy(t->chars, "hello", 5);
  string_assign(v, t);
  EXPECT_EQ(v->chars, SegmentStringArea.start + SegmentStringArea.used - 5) << "taken over";
  EXPECT_EQ(descriptor_at(v->segment_descriptor_offset),
            std::make_pair(5, int(v->chars - SegmentStringArea.start)));
  // v is now the last segment string, so the 14-character value extends it where it stands and
  // used moves to its new end.
  string_assign(v, string_from_text("a longer value"));  // last string: grows in place
  EXPECT_EQ(text(v), "a longer value");
  EXPECT_EQ(SegmentStringArea.used, int32_t(v->chars - SegmentStringArea.start) + 14);
  EXPECT_EQ(descriptor_at(v->segment_descriptor_offset).first, 14);
  EXPECT_EQ(memory_violation(), "");
}

// Only a non-temporary fixed-length buffer strictly inside the segment gets a descriptor, here at
// offset 16. A buffer outside the segment, a temporary, or a buffer at offset 0 gets none.
TEST_F(SegmentAreaTest, FixedBufferInsideTheSegmentGetsADescriptor) {
  uint8_t* buffer = SegmentStringArea.start + 16;  // below 256: never string characters
  std::memcpy(buffer, "fixed", 5);
  BasicString* f = string_fixed_at(buffer, 5, 0);
  ASSERT_NE(f->segment_descriptor, nullptr);
  EXPECT_EQ(descriptor_at(f->segment_descriptor_offset), std::make_pair(5, 16));
  uint8_t outside[5];
  EXPECT_EQ(string_fixed_at(outside, 5, 0)->segment_descriptor, nullptr);
  EXPECT_EQ(string_fixed_at(buffer, 5, 1)->segment_descriptor, nullptr) << "temporary";
  EXPECT_EQ(string_fixed_at(SegmentStringArea.start, 5, 0)->segment_descriptor, nullptr)
      << "the segment's first byte is not strictly inside";
}

TEST_F(SegmentAreaTest, FreeSpaceIsWhatLiesBetweenCharactersAndDescriptorsAfterCompaction) {
  // Free space is top minus used, which is 65520 - 257 = 65263 right after start-up.
  const int32_t at_start = string_space_free();
  EXPECT_EQ(at_start, 65520 - 257);
  BasicString* a = segment_variable(std::string(1000, 'a'));
  BasicString* b = segment_variable("b");
  // Each variable costs its characters plus one descriptor, here 1000 + 1 characters and two
  // descriptors.
  EXPECT_EQ(string_space_free(), at_start - 1001 - 2 * SEGMENT_DESCRIPTOR_SIZE);
  string_release(a);
  // The expected value still subtracts two descriptors, so only a's 1000 characters come back. b
  // must come through the compaction with its text intact.
  EXPECT_EQ(string_space_free(), at_start - 1 - 2 * SEGMENT_DESCRIPTOR_SIZE)
      << "a released string's characters count once collected; descriptors stay";
  EXPECT_EQ(text(b), "b");
  EXPECT_EQ(memory_violation(), "");
}

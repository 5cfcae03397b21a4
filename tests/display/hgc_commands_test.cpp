// Hardware graphics commands: which commands a drawing pass executes at which layer, how it
// marks them, how the issuer removes the executed ones, and the alerts of a broken list.
#include "tests/display/gl_recorder.h"

namespace {

using gl_recorder::Calls;

struct Command {
  int64_t order;
  int32_t type;
  int32_t destination;  // TARGET below stands for the target image
  int32_t tag;          // drawn at window x = tag, so the recorder shows which one was drawn
};
constexpr int32_t TARGET = 1000;

// The images a scenario needs: a source to draw from, a target to draw into, and one image
// per free command to be freed.
struct Images {
  int32_t source, target;
};

Images images_make() {
  static uint32_t pixels[4] = {};
  return {hw_image_create(2, 2, pixels, 0), hw_image_create(2, 2, pixels, 0)};
}

int32_t command_issue(const Command& c, const Images& images) {
  static uint32_t pixel = 0;
  store_release(NextFrameOrder, c.order);
  int32_t destination = c.destination == TARGET ? images.target : c.destination;
  if (c.type == HGC_FREE || c.type == HGC_FREE_DEFERRED)
    return hgc_issue(c.type, hw_image_create(1, 1, &pixel, 0), destination, nullptr, 0);
  HgcRect r = {c.tag, 0, c.tag, 0, 0, 0, 1, 1, 0, 0};
  return hgc_issue(c.type, images.source, destination, &r, sizeof r);
}

// The tags of the quads drawn, in order.
std::vector<int32_t> drawn_tags() {
  std::vector<int32_t> tags;
  for (const std::string& line : Calls)
    if (line.rfind("vertex_pointer ", 0) == 0) tags.push_back(std::stoi(line.substr(15)));
  return tags;
}

Hgc* command_at(int32_t index) { return static_cast<Hgc*>(list_get(HgcList, index)); }

class HgcCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_order = load_acquire(NextFrameOrder);
    gl_recorder::renderer_fresh();
  }
  void TearDown() override { store_release(NextFrameOrder, saved_order); }
  int64_t saved_order = 0;
};

TEST_F(HgcCommands, APassExecutesEachCommandAtItsLayerAndMarksWhatItPassed) {
  struct Case {
    const char* name;
    std::vector<Command> commands;
    int64_t latest;
    std::vector<int32_t> layers;  // destinations, in drawing order
    std::vector<int32_t> drawn;
    const char* executed;  // per command
    int32_t frees;         // textures deleted
    int32_t last_executed, oldest_kept;  // positions in `commands`, 1-based; 0 none
  } cases[] = {
      {"old frames draw only into images; the current one onto each layer",
       {{1, HGC_DRAW_RECT, 0, 10}, {1, HGC_DRAW_RECT, TARGET, 20}, {2, HGC_DRAW_RECT, -1, 30},
        {2, HGC_DRAW_RECT, 0, 40}, {2, HGC_DRAW_RECT, TARGET, 50}, {3, HGC_DRAW_RECT, 0, 60}},
       2, {0, -1}, {20, 40, 50, 30}, "111110", 0, 5, 1},
      {"second hardware layer drawn first",
       {{1, HGC_DRAW_RECT, TARGET, 20}, {2, HGC_DRAW_RECT, -1, 30}, {2, HGC_DRAW_RECT, 0, 40},
        {2, HGC_DRAW_RECT, TARGET, 50}},
       2, {-1, 0}, {20, 30, 50, 40}, "1111", 0, 4, 1},
      {"frees run once, deferred frees never, triangles are only passed",
       {{1, HGC_FREE, 0, 0}, {1, HGC_FREE_DEFERRED, 0, 0}, {2, HGC_TRIANGLE_2D, 0, 0},
        {2, HGC_FREE, 0, 0}, {2, HGC_CLEAR_DEPTH, -1, 0}},
       2, {0, -1}, {}, "11111", 2, 5, 1},
      {"nothing due yet", {{5, HGC_DRAW_RECT, 0, 10}}, 4, {0, -1}, {}, "0", 0, 0, 0},
      {"an empty list", {}, 4, {0, -1}, {}, "", 0, 0, 0},
  };
  for (const Case& c : cases) {
    gl_recorder::renderer_fresh();
    Images images = images_make();
    std::vector<int32_t> indices;
    for (const Command& command : c.commands) indices.push_back(command_issue(command, images));
    Calls.clear();
    HgcWalk walk = hgc_walk_begin(c.latest);
    for (int32_t destination : c.layers) hgc_execute_layer(walk, destination);

    EXPECT_EQ(drawn_tags(), c.drawn) << c.name << "\n" << gl_recorder::listing();
    std::string executed;
    for (int32_t index : indices)
      executed += load_acquire(command_at(index)->executed) ? "1" : "0";
    EXPECT_EQ(executed, c.executed) << c.name;
    EXPECT_EQ(gl_recorder::count("delete_textures"), c.frees) << c.name;
    EXPECT_EQ(load_acquire(HgcLastExecuted), c.last_executed ? indices[c.last_executed - 1] : 0)
        << c.name;
    EXPECT_EQ(load_acquire(HgcOldestKept), c.oldest_kept ? indices[c.oldest_kept - 1] : 0)
        << c.name;
    EXPECT_TRUE(testkit::message_boxes_shown().empty()) << c.name;
  }
}

TEST_F(HgcCommands, TheNextPassStartsAfterTheLastExecutedCommand) {
  Images images = images_make();
  command_issue({1, HGC_DRAW_RECT, 0, 10}, images);
  HgcWalk first = hgc_walk_begin(1);
  hgc_execute_layer(first, 0);
  command_issue({1, HGC_DRAW_RECT, 0, 20}, images);  // issued after that pass, same frame
  command_issue({2, HGC_DRAW_RECT, 0, 30}, images);
  Calls.clear();
  HgcWalk second = hgc_walk_begin(2);
  hgc_execute_layer(second, 0);
  EXPECT_EQ(drawn_tags(), (std::vector<int32_t>{30})) << gl_recorder::listing();
}

// Removal keeps the last executed command and everything after it; a deferred free that
// goes is issued again as a free for the frame being made.
TEST_F(HgcCommands, TheIssuerRemovesExecutedCommandsBehindTheRenderer) {
  struct Case {
    const char* name;
    std::vector<Command> commands;
    int64_t latest;  // of the pass before the removal
    std::vector<std::pair<int64_t, int64_t>> kept;  // (order, type) from HgcFirst on
  } cases[] = {
      {"all but the last frame's commands go",
       {{1, HGC_DRAW_RECT, 0, 1}, {1, HGC_DRAW_RECT, 0, 2}, {2, HGC_DRAW_RECT, 0, 3},
        {3, HGC_DRAW_RECT, 0, 4}},
       3, {{2, HGC_DRAW_RECT}, {3, HGC_DRAW_RECT}}},
      {"a deferred free is issued again, stamped now",
       {{1, HGC_DRAW_RECT, 0, 1}, {2, HGC_FREE_DEFERRED, 0, 0}, {2, HGC_DRAW_RECT, 0, 3},
        {3, HGC_DRAW_RECT, 0, 4}},
       3, {{2, HGC_DRAW_RECT}, {3, HGC_DRAW_RECT}, {7, HGC_FREE}}},
      {"commands not yet executed stay",
       {{1, HGC_DRAW_RECT, 0, 1}, {2, HGC_DRAW_RECT, 0, 2}, {3, HGC_DRAW_RECT, 0, 3}},
       1, {{1, HGC_DRAW_RECT}, {2, HGC_DRAW_RECT}, {3, HGC_DRAW_RECT}}},
      {"nothing executed: nothing removed",
       {{2, HGC_DRAW_RECT, 0, 1}, {2, HGC_DRAW_RECT, 0, 2}},
       1, {{2, HGC_DRAW_RECT}, {2, HGC_DRAW_RECT}}},
  };
  for (const Case& c : cases) {
    gl_recorder::renderer_fresh();
    Images images = images_make();
    for (const Command& command : c.commands) command_issue(command, images);
    HgcWalk walk = hgc_walk_begin(c.latest);
    hgc_execute_layer(walk, 0);
    store_release(NextFrameOrder, 7);
    hgc_remove_executed();

    std::vector<std::pair<int64_t, int64_t>> kept;
    int32_t first = load_acquire(HgcFirst);
    for (int32_t at = first; at != 0 && kept.size() < 16; at = load_acquire(command_at(at)->next))
      kept.emplace_back(command_at(at)->order, command_at(at)->type);
    EXPECT_EQ(kept, c.kept) << c.name;
    if (load_acquire(HgcOldestKept) != 0) {
      EXPECT_EQ(load_acquire(HgcOldestKept), first) << c.name;
    }
    EXPECT_NE(command_at(load_acquire(HgcLast)), nullptr) << c.name;
    EXPECT_EQ(load_acquire(command_at(load_acquire(HgcLast))->next), 0) << c.name;
  }
}

TEST_F(HgcCommands, ABrokenListIsReportedAndEndsTheWalk) {
  Images images = images_make();
  int32_t a = command_issue({1, HGC_DRAW_RECT, 0, 10}, images);
  int32_t b = command_issue({2, HGC_DRAW_RECT, 0, 20}, images);
  HgcWalk pass = hgc_walk_begin(1);
  hgc_execute_layer(pass, 0);
  ASSERT_EQ(load_acquire(HgcLastExecuted), a);

  // The successor of the last executed command has gone.
  list_remove(HgcList, b);
  Calls.clear();
  HgcWalk broken = hgc_walk_begin(2);
  hgc_execute_layer(broken, 0);
  hgc_execute_layer(broken, -1);
  EXPECT_TRUE(drawn_tags().empty());
  std::vector<testkit::ShownBox> shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown[0].text, "2");  // the frame presented
  EXPECT_EQ(shown[1].text, "1");  // the oldest command kept
  EXPECT_EQ(shown[2].text, std::to_string(b));
  EXPECT_EQ(shown[3].text, "Renderer: Command does not exist.");

  // The last executed command itself has gone.
  testkit::message_boxes_clear();
  list_remove(HgcList, a);
  HgcWalk lost = hgc_walk_begin(2);
  hgc_execute_layer(lost, 0);
  hgc_execute_layer(lost, -1);
  shown = testkit::message_boxes_shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "Rendering: Last HGC is NULL!");
}

}  // namespace

// The art's XML reader: read only as far as a drawing needs, every drawing of the game gives the
// same size and labels as read whole.
#include "platform/SvgReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/StoreFiles.h"

namespace pq {
namespace {

TEST(SvgReader, ReadingAsFarAsTheDrawingNeedsLosesNothing) {
  int files = 0, labelled = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(PICQUIZ_SOURCE_DIR) / "assets/art")) {
    SCOPED_TRACE(entry.path().string());
    const std::string text = test::readBytes(entry.path());
    const SvgDocument whole = readSvgDocument(text, SvgRead::Whole);
    const SvgDocument drawing = readSvgDocument(text, SvgRead::Drawing);
    EXPECT_EQ(drawing.problem, "");
    EXPECT_EQ(drawing.drawing.originX, whole.drawing.originX);
    EXPECT_EQ(drawing.drawing.originY, whole.drawing.originY);
    EXPECT_EQ(drawing.drawing.width, whole.drawing.width);
    EXPECT_EQ(drawing.drawing.height, whole.drawing.height);
    ASSERT_EQ(drawing.drawing.labels.size(), whole.drawing.labels.size());
    for (std::size_t i = 0; i < whole.drawing.labels.size(); ++i) {
      EXPECT_EQ(drawing.drawing.labels[i].text, whole.drawing.labels[i].text);
      EXPECT_EQ(drawing.drawing.labels[i].x, whole.drawing.labels[i].x);
    }
    EXPECT_EQ(drawing.rootBegin, whole.rootBegin);
    EXPECT_EQ(drawing.rootEnd, whole.rootEnd);
    EXPECT_EQ(drawing.rootAttributes, whole.rootAttributes);
    labelled += whole.drawing.labels.empty() ? 0 : 1;
    ++files;
  }
  EXPECT_GT(files, 50);
  EXPECT_GT(labelled, 10);
}

// What the check refuses past the root is no concern of a drawing without labels, which is read to
// its root alone; one with labels is read whole, faults and all.
TEST(SvgReader, ADrawingIsReadToItsRootUnlessItHasLabels) {
  const SvgDocument plain = readSvgDocument(R"(<svg viewBox="0 0 8 4"><g></svg>)", SvgRead::Drawing);
  EXPECT_EQ(plain.problem, "");
  EXPECT_EQ(plain.drawing.width, 8);
  EXPECT_NE(readSvgDocument(R"(<svg viewBox="0 0 8 4"><g></svg>)").problem, "");
  const SvgDocument labelled =
      readSvgDocument(R"(<svg viewBox="0 0 8 4"><text x="2">Hi</text><g></svg>)", SvgRead::Drawing);
  EXPECT_NE(labelled.problem, "");
  ASSERT_EQ(labelled.drawing.labels.size(), 1u);
  EXPECT_EQ(labelled.drawing.labels[0].text, "Hi");
  EXPECT_EQ(readSvgDocument(R"(<svg><rect/></svg>)", SvgRead::Drawing).problem, "the drawing has no size");
}

}  // namespace
}  // namespace pq

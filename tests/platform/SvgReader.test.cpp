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

// A drawing's size is its viewBox when that has a width and a height above 0, else its width and
// height; a label has the size, weight and anchor written on it, and 16, regular and the start
// when they are not numbers or names the reader knows.
TEST(SvgReader, SizesAndLabelsAreReadAsWritten) {
  const SvgDocument flat = readSvgDocument(R"(<svg viewBox="0 0 10 0" width="4" height="3"/>)");
  EXPECT_EQ(flat.problem, "");
  EXPECT_EQ(flat.drawing.width, 4) << "a viewBox of no height is no size";
  EXPECT_EQ(flat.drawing.height, 3);
  const SvgDocument labels = readSvgDocument(
      R"(<svg viewBox="0 0 8 4"><text font-size="inherit" font-weight="600">a</text>)"
      R"(<text font-size="20px" font-weight="500" text-anchor="middle">b</text><text font-weight="bold">c)"
      R"( <tspan>and</tspan> d</text></svg>)");
  EXPECT_EQ(labels.problem, "");
  ASSERT_EQ(labels.drawing.labels.size(), 3u);
  const SvgLabel& a = labels.drawing.labels[0];
  const SvgLabel& b = labels.drawing.labels[1];
  EXPECT_EQ(a.size, 16) << "a size that is no number";
  EXPECT_TRUE(a.bold) << "weight 600";
  EXPECT_EQ(a.anchor, -1);
  EXPECT_EQ(b.size, 20);
  EXPECT_FALSE(b.bold) << "weight 500";
  EXPECT_EQ(b.anchor, 0);
  EXPECT_TRUE(labels.drawing.labels[2].bold);
  EXPECT_EQ(labels.drawing.labels[2].text, "c and d") << "the text around a part of its own";
}

// The window's art writes a drawing's root tag again with a viewBox of its own: the tag's place,
// whether it closes itself, and each attribute written back as any XML reader reads it again.
TEST(SvgReader, TheRootTagIsFoundAndItsAttributesWrittenBackAsTheyWere) {
  const std::string open = R"(<svg viewBox="0 0 8 4"><g/></svg>)";
  const SvgDocument a = readSvgDocument(open);
  EXPECT_EQ(open.substr(a.rootBegin, a.rootEnd - a.rootBegin), R"(<svg viewBox="0 0 8 4">)");
  EXPECT_FALSE(a.rootClosed);
  EXPECT_TRUE(readSvgDocument(R"(<svg viewBox="0 0 8 4"/>)").rootClosed);
  const std::string value = "a \"quoted\" <b> & c\tand\nd\re";
  const SvgDocument b = readSvgDocument("<svg viewBox=\"0 0 8 4\" data-x=" + xmlAttributeValue(value) + "/>");
  EXPECT_EQ(b.problem, "");
  ASSERT_EQ(b.rootAttributes.size(), 2u);
  EXPECT_EQ(b.rootAttributes[1], (std::pair<std::string, std::string>{"data-x", value}));
}

}  // namespace
}  // namespace pq

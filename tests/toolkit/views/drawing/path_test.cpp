#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "path_elements.h"
#include "toolkit/views/drawing/path.h"

namespace {

using namespace paths_test;
using Point = GPath::Point;

uint32_t Word(float value) { return std::bit_cast<uint32_t>(value); }

std::vector<uint32_t> WordsOf(const GPath& path) {
    return std::vector<uint32_t>(path.GetWords(), path.GetWords() + path.GetWordCount());
}

// One of each element kind: 3 + 3 + 5 + 7 + 8 + 1 words.
GPath EveryKind() {
    GPath path;
    path.AddMoveTo(1, 2);
    path.AddLineTo({3, 4});
    path.AddQuadTo({5, 6}, {7, 8});
    path.AddCurveTo({9, 10}, {11, 12}, {13, 14});
    path.AddArcTo({15, 16}, {17, 18}, 19.5f, -7, 1);
    path.ClosePath();
    return path;
}

TEST(Path, StoresEachElementAsItsCodeAndOperandWords) {
    const std::vector<uint32_t> expected = {
        1,  Word(1),  Word(2),  2,  Word(3),  Word(4),  3,  Word(5),  Word(6),  Word(7),     Word(8),
        4,  Word(9),  Word(10), Word(11), Word(12), Word(13), Word(14), 5, Word(15), Word(16), Word(17),
        Word(18), Word(19.5f), uint32_t(-7), 1, 15,
    };
    const GPath path = EveryKind();
    EXPECT_EQ(WordsOf(path), expected);
    EXPECT_EQ(path.GetElementCount(), 6);
    EXPECT_EQ(GPath().GetWordCount(), 0);
    EXPECT_EQ(GPath().GetCapacity(), 0);
    EXPECT_EQ(GPath().GetWords(), nullptr);
}

TEST(Path, CapacityGrowsInStepsOf256Words) {
    GPath path;
    for (int i = 1; i <= 300; ++i) {
        path.ClosePath();
        const int32_t expected = i <= 256 ? 256 : 512;
        EXPECT_EQ(path.GetCapacity(), expected) << "after close " << i;
    }
    EXPECT_EQ(path.GetWordCount(), 300);
    EXPECT_EQ(path.GetCapacity(), 512);
    path.Clear();
    EXPECT_EQ(path.GetWordCount(), 0);
    EXPECT_EQ(path.GetCapacity(), 0);
    EXPECT_EQ(path.GetWords(), nullptr);
}

TEST(Path, CopiesAndAppendsWords) {
    const GPath original = EveryKind();
    GPath copy(original);
    EXPECT_EQ(WordsOf(copy), WordsOf(original));
    EXPECT_EQ(copy.GetCapacity(), 256);

    GPath assigned;
    assigned.AddMoveTo(99, 99);
    assigned = original;
    EXPECT_EQ(WordsOf(assigned), WordsOf(original));
    GPath& same = assigned;
    assigned = same;
    EXPECT_EQ(WordsOf(assigned), WordsOf(original));

    GPath twice = original;
    twice.AddPath(twice);
    std::vector<uint32_t> expected = WordsOf(original);
    expected.insert(expected.end(), expected.begin(), expected.end());
    EXPECT_EQ(WordsOf(twice), expected);
}

TEST(Path, InsertsReplacesAndRemovesByElementIndex) {
    struct Case {
        std::string name;
        std::function<int32_t(GPath&)> edit;
        int32_t answer;
        std::vector<Element> after;
    };
    // The base path: move-to (0, 0), line-to (10, 0), close.
    const std::vector<Case> cases = {
        {"line-to inserted first", [](GPath& p) { return p.InsertLineTo(0, {5, 5}); }, 0,
         {LineTo(5, 5), MoveTo(0, 0), LineTo(10, 0), Close()}},
        {"insertion in the middle", [](GPath& p) { return p.InsertMoveTo(2, {7, 7}); }, 6,
         {MoveTo(0, 0), LineTo(10, 0), MoveTo(7, 7), Close()}},
        {"insertion past the end appends", [](GPath& p) { return p.InsertClosePath(99); }, 7,
         {MoveTo(0, 0), LineTo(10, 0), Close(), Close()}},
        {"bigger replacement moves the rest", [](GPath& p) { return p.ReplaceWithCurveTo(1, {1, 2}, {3, 4}, {5, 6}); },
         3, {MoveTo(0, 0), CurveTo({1, 2}, {3, 4}, {5, 6}), Close()}},
        {"smaller replacement", [](GPath& p) { return p.ReplaceWithClosePath(0); }, 0,
         {Close(), LineTo(10, 0), Close()}},
        {"quad replacing the close", [](GPath& p) { return p.ReplaceWithQuadTo(2, {1, 1}, {2, 2}); }, 6,
         {MoveTo(0, 0), LineTo(10, 0), {GPath::kQuadTo, {1, 1, 2, 2}}}},
        {"replacement past the end", [](GPath& p) { return p.ReplaceWithLineTo(3, {1, 1}); }, GPath::kNoPosition,
         {MoveTo(0, 0), LineTo(10, 0), Close()}},
        {"negative index replaces nothing", [](GPath& p) { return p.ReplaceWithMoveTo(-1, {1, 1}); },
         GPath::kNoPosition, {MoveTo(0, 0), LineTo(10, 0), Close()}},
        {"removal of the line-to", [](GPath& p) { return p.RemoveElement(1); }, 3, {MoveTo(0, 0), Close()}},
        {"removal at the element count", [](GPath& p) { return p.RemoveElement(3); }, 0,
         {MoveTo(0, 0), LineTo(10, 0), Close()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPath path;
        path.AddMoveTo(0, 0);
        path.AddLineTo(10, 0);
        path.ClosePath();
        EXPECT_EQ(c.edit(path), c.answer);
        ExpectElements(path, c.after, 0);
    }
}

TEST(Path, ArcToEditsKeepTheirIntegerWords) {
    GPath path;
    path.AddMoveTo(0, 0);
    path.ClosePath();
    EXPECT_EQ(path.InsertArcTo(1, {2, 3}, {4, 5}, 0.25f, 1, 0), 3);
    EXPECT_EQ(path.ReplaceWithArcTo(0, {6, 7}, {8, 9}, -1.5f, 0, 1), 0);
    const std::vector<uint32_t> expected = {5, Word(6), Word(7), Word(8), Word(9), Word(-1.5f), 0, 1,
                                            5, Word(2), Word(3), Word(4), Word(5), Word(0.25f), 1, 0, 15};
    EXPECT_EQ(WordsOf(path), expected);
    EXPECT_EQ(path.NextElement(0), 8);
    EXPECT_EQ(path.NextElement(8), 16);
    EXPECT_EQ(path.NextElement(16), 17);
    EXPECT_EQ(path.NextElement(17), GPath::kNoPosition);
    EXPECT_EQ(path.NextElement(-1), GPath::kNoPosition);
}

TEST(Path, EditsGrowTheArrayInSteps) {
    GPath path;
    for (int i = 0; i < 85; ++i) path.AddLineTo(float(i), 0);  // 255 words
    EXPECT_EQ(path.GetCapacity(), 256);
    path.InsertMoveTo(0, {-1, -1});
    EXPECT_EQ(path.GetCapacity(), 512);
    EXPECT_EQ(path.GetWordCount(), 258);
    EXPECT_EQ(ElementsOf(path).front().values, (std::vector<float>{-1, -1}));
    EXPECT_EQ(ElementsOf(path).back().values, (std::vector<float>{84, 0}));
}

// The box takes the points as stored: curve controls and an arc-to's radii
// pair count, the exact curve does not.
TEST(Path, BoundsCoverEveryStoredPoint) {
    struct Case {
        std::string name;
        std::function<void(GPath&)> build;
        GGeoRect<float> bounds;
    };
    const std::vector<Case> cases = {
        {"empty", [](GPath&) {}, {1e9f, 1e9f, -1e9f, -1e9f}},
        {"closes only", [](GPath& p) { p.ClosePath(); }, {1e9f, 1e9f, -1e9f, -1e9f}},
        {"one point", [](GPath& p) { p.AddMoveTo(3, -4); }, {3, -4, 3, -4}},
        {"curve controls", [](GPath& p) {
             p.AddMoveTo(0, 0);
             p.AddCurveTo({-5, 20}, {15, -20}, {10, 0});
         }, {-5, -20, 15, 20}},
        {"quad control", [](GPath& p) {
             p.AddMoveTo(0, 0);
             p.AddQuadTo({5, 30}, {10, 0});
         }, {0, 0, 10, 30}},
        {"arc radii as a point", [](GPath& p) {
             p.AddMoveTo(10, 10);
             p.AddArcTo({40, 2}, {20, 12}, 0, 0, 0);
         }, {10, 2, 40, 12}},
        {"every kind", [](GPath& p) { p = EveryKind(); }, {1, 2, 17, 18}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GPath path;
        c.build(path);
        EXPECT_EQ(path.GetBounds(), c.bounds);
    }
}

TEST(Path, BoundsFollowEdits) {
    GPath path;
    path.AddMoveTo(0, 0);
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(0, 0, 0, 0));
    path.AddLineTo(5, 6);
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(0, 0, 5, 6));
    path.RemoveElement(0);
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(5, 6, 5, 6));
    path.Clear();
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(1e9f, 1e9f, -1e9f, -1e9f));
}

TEST(Path, SettingThePositionMovesEveryPointButNotTheArcWords) {
    GPath path = EveryKind();
    path.SetPosition(Point(-1, 100));
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(-1, 100, 15, 116));
    const std::vector<Element> elements = ElementsOf(path);
    EXPECT_EQ(elements[0].values, (std::vector<float>{-1, 100}));
    EXPECT_EQ(elements[3].values, (std::vector<float>{7, 108, 9, 110, 11, 112}));
    // The arc-to's radii move like a point; its angle and flags stay.
    const uint32_t* arc = path.GetWords() + 3 + 3 + 5 + 7;
    EXPECT_EQ(std::bit_cast<float>(arc[1]), 13);
    EXPECT_EQ(std::bit_cast<float>(arc[2]), 114);
    EXPECT_EQ(std::bit_cast<float>(arc[5]), 19.5f);
    EXPECT_EQ(int32_t(arc[6]), -7);
    EXPECT_EQ(int32_t(arc[7]), 1);
}

// Records the calls and moves every point it is handed by (100, 0).
class CShiftingVisitor : public GPath::Visitor {
public:
    std::vector<std::string> calls;
    bool answer = true;

    void Begin() override { calls.push_back("begin"); }
    void Close() override { calls.push_back("close"); }
    bool End() override {
        calls.push_back("end");
        return answer;
    }
    void MoveTo(Point& p) override { Shift("move", {&p}); }
    void LineTo(Point& p) override { Shift("line", {&p}); }
    void QuadTo(Point& c, Point& e) override { Shift("quad", {&c, &e}); }
    void CubicTo(Point& c1, Point& c2, Point& e) override { Shift("cubic", {&c1, &c2, &e}); }
    void ArcTo(Point& r, Point& e, float& angle, int32_t& flag1, int32_t& flag2) override {
        Shift("arc", {&r, &e});
        angle = 2;
        flag1 = 3;
        flag2 = 4;
    }

private:
    void Shift(const char* name, std::initializer_list<Point*> points) {
        calls.push_back(name);
        for (Point* p : points) p->x += 100;
    }
};

TEST(Path, VisitorSeesEveryElementAndMayChangeIt) {
    GPath path = EveryKind();
    const GGeoRect<float> before = path.GetBounds();
    CShiftingVisitor visitor;
    EXPECT_TRUE(path.Visit(&visitor));
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"begin", "move", "line", "quad", "cubic", "arc", "close",
                                                        "close", "end"}));
    const std::vector<Element> elements = ElementsOf(path);
    EXPECT_EQ(elements[0].values, (std::vector<float>{101, 2}));
    EXPECT_EQ(elements[3].values, (std::vector<float>{109, 10, 111, 12, 113, 14}));
    const uint32_t* arc = path.GetWords() + 18;
    EXPECT_EQ(std::bit_cast<float>(arc[1]), 115);
    EXPECT_EQ(std::bit_cast<float>(arc[5]), 2);
    EXPECT_EQ(int32_t(arc[6]), 3);
    EXPECT_EQ(int32_t(arc[7]), 4);
    EXPECT_EQ(path.GetBounds(), GGeoRect<float>(before.left + 100, before.top, before.right + 100, before.bottom));

    visitor.answer = false;
    EXPECT_FALSE(path.Visit(&visitor));
    EXPECT_FALSE(path.Visit(nullptr));
    CShiftingVisitor onEmpty;
    EXPECT_TRUE(GPath().Visit(&onEmpty));
    EXPECT_EQ(onEmpty.calls, (std::vector<std::string>{"begin", "end"}));
}

// Editing the path from inside a visit is a caller's mistake, but it must
// not make the walk read or write outside the words.
TEST(Path, VisitorThatEditsThePathEndsTheWalkSafely) {
    class CClearing : public CShiftingVisitor {
    public:
        explicit CClearing(GPath& path) : path_(path) {}
        void LineTo(Point&) override { path_.Clear(); }

    private:
        GPath& path_;
    };
    GPath path = EveryKind();
    CClearing visitor(path);
    EXPECT_TRUE(path.Visit(&visitor));
    EXPECT_EQ(path.GetWordCount(), 0);
    EXPECT_EQ(visitor.calls, (std::vector<std::string>{"begin", "move", "end"}));
}

}  // namespace

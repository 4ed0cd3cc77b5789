#pragma once
// A path's words read back as elements, for tests that compare a built path
// with the elements its definition gives.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "toolkit/views/drawing/path.h"

namespace paths_test {

// One element: its code and its operands taken as floats (an arc-to's two
// integer words are compared as words elsewhere).
struct Element {
    int32_t code;
    std::vector<float> values;
};

inline std::vector<Element> ElementsOf(const GPath& path) {
    std::vector<Element> elements;
    const uint32_t* words = path.GetWords();
    for (int32_t position = 0; position < path.GetWordCount(); position = path.NextElement(position)) {
        Element element{static_cast<int32_t>(words[position]), {}};
        for (int32_t i = position + 1; i < path.NextElement(position); ++i)
            element.values.push_back(std::bit_cast<float>(words[i]));
        elements.push_back(element);
    }
    return elements;
}

inline void ExpectElements(const GPath& path, const std::vector<Element>& expected, float tolerance = 1e-4f) {
    const std::vector<Element> actual = ElementsOf(path);
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        EXPECT_EQ(actual[i].code, expected[i].code);
        ASSERT_EQ(actual[i].values.size(), expected[i].values.size());
        for (size_t v = 0; v < expected[i].values.size(); ++v) {
            const float want = expected[i].values[v], got = actual[i].values[v];
            // Integer words read as floats may be NaN patterns: those must match bit for bit.
            if (std::isnan(want)) {
                EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(want)) << "operand " << v;
            } else {
                EXPECT_NEAR(got, want, tolerance) << "operand " << v;
            }
        }
    }
}

inline Element MoveTo(float x, float y) { return {GPath::kMoveTo, {x, y}}; }
inline Element LineTo(float x, float y) { return {GPath::kLineTo, {x, y}}; }
inline Element LineTo(const GPath::Point& p) { return LineTo(p.x, p.y); }
inline Element MoveTo(const GPath::Point& p) { return MoveTo(p.x, p.y); }
inline Element CurveTo(const GPath::Point& c1, const GPath::Point& c2, const GPath::Point& end) {
    return {GPath::kCurveTo, {c1.x, c1.y, c2.x, c2.y, end.x, end.y}};
}
inline Element Close() { return {GPath::kClose, {}}; }

}  // namespace paths_test

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "toolkit/foundation/exceptions.h"
#include "toolkit/foundation/last_error.h"

namespace {

struct OSErrorCase {
    int32_t code;
    const char* message;  // null: GSysMemoryException
};

TEST(Exceptions, OSErrorsMapToTheirGroup) {
    const OSErrorCase cases[] = {
        {-43, "File error"},      {-33, "File error"},     {-36, "File error"},     {-124, "File error"},
        {-35, "Error"},           {-50, "Error"},          {-37, "Error"},          {0, "Error"},
        {17, "Error"},            {-195, "Error"},         {-197, "Error"},         {-196, "Resource error"},
        {-198, "Resource error"}, {-192, "Resource error"}, {-108, nullptr},
    };
    for (const OSErrorCase& c : cases) {
        try {
            GThrowOSError(c.code);
            ADD_FAILURE() << c.code << " did not throw";
        } catch (const GSystemException& e) {
            ASSERT_NE(c.message, nullptr) << c.code;
            EXPECT_STREQ(e.what(), c.message) << c.code;
            EXPECT_EQ(e.GetCode(), c.code);
        } catch (const GSysMemoryException&) {
            EXPECT_EQ(c.message, nullptr) << c.code;
        }
    }
}

TEST(Exceptions, ChecksThrowOnlyOnFailure) {
    EXPECT_EQ(GThrowIfOSError(0), 0);
    EXPECT_THROW(GThrowIfOSError(-43), GSystemException);
    EXPECT_NO_THROW(GThrowIf(false));
    try {
        GThrowIf(true);
        ADD_FAILURE();
    } catch (const GSystemException& e) {
        EXPECT_EQ(e.GetCode(), 0);
        EXPECT_STREQ(e.what(), "conditional error");
    }
    int value = 3;
    EXPECT_EQ(GCheckAlloc(&value), &value);
    int* missing = nullptr;
    EXPECT_THROW(GCheckAlloc(missing), GSysMemoryException);
    EXPECT_THROW(GCheckAlloc(missing), std::bad_alloc) << "an out-of-memory exception of the standard kind";
    EXPECT_STREQ(GResException(std::string("no image")).what(), "no image");
}

}  // namespace

namespace {

// Leaves both last errors at 0 for the tests that follow.
struct LastErrors {
    LastErrors(int32_t resError, int32_t memError) {
        GSetLastResError(resError);
        GSetLastMemError(memError);
    }
    ~LastErrors() {
        GSetLastResError(0);
        GSetLastMemError(0);
    }
};

int32_t CodeOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const GSystemException& e) {
        return e.GetCode();
    }
    return 0;
}

int handle = 0;

TEST(ManagerErrorChecks, NullResourceIsReportedWithoutAskingTheLastError) {
    LastErrors errors(-193, 0);
    try {
        GCheckResource(nullptr);
        ADD_FAILURE() << "no throw";
    } catch (const GSystemException& e) {
        EXPECT_EQ(e.GetCode(), -192);
        EXPECT_STREQ(e.what(), "Resource was NULL");
    }
    EXPECT_THROW(GCheckMemory(nullptr), GSysMemoryException);
}

TEST(ManagerErrorChecks, LastErrorsAreThrownThroughTheErrorMapping) {
    {
        LastErrors errors(-193, -43);
        EXPECT_EQ(CodeOf([] { GCheckResource(&handle); }), -193);
        EXPECT_EQ(CodeOf([] { GThrowIfResError(); }), -193);
        EXPECT_EQ(CodeOf([] { GCheckMemory(&handle); }), -43);
        EXPECT_EQ(CodeOf([] { GThrowIfMemError(); }), -43);
    }
    {
        LastErrors errors(-108, -108);
        EXPECT_THROW(GCheckResource(&handle), GSysMemoryException);
        EXPECT_THROW(GThrowIfMemError(), GSysMemoryException);
    }
    LastErrors clear(0, 0);
    EXPECT_EQ(GCheckResource(&handle), 0);
    EXPECT_EQ(GCheckMemory(&handle), 0);
    EXPECT_EQ(GThrowIfResError(), 0);
    EXPECT_EQ(GThrowIfMemError(), 0);
}

TEST(ManagerErrorChecks, AnotherThreadsFailureIsNotReportedHere) {
    std::thread other([] {
        GSetLastResError(-192);
        GSetLastMemError(-108);
    });
    other.join();
    EXPECT_EQ(GThrowIfResError(), 0);
    EXPECT_EQ(GThrowIfMemError(), 0);
}

}  // namespace

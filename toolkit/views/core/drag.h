#pragma once
// One exchange of drag and drop between an attachment and its listeners:
// what the exchange is about (its task), where it happens, the operation,
// the modifier keys, the data by type name and, for a drag that starts, its
// image. The attachment sends it to its listeners in a change message of
// kind kDragMessageKind; the listener reads the task and answers in the
// drag (operation, data, types, accepted).

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/appkit/toolkit_host.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/change_message.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/images/image.h"
#include "toolkit/views/core/events.h"

class GDrag : public GRefCounted {
public:
    enum TTask : int {
        kTaskNone = 0,
        kTaskStart = 1,     // a drag source asks for operation, data and accepted
        kTaskGetTypes = 2,  // a drop target asks for the types it takes
        kTaskTest = 3,      // may the drop happen here: answer in operation
        kTaskEnter = 4,
        kTaskUpdate = 5,
        kTaskPerform = 6,   // take the drop: answer in accepted
        kTaskConclude = 7,
        kTaskExit = 8,
    };
    static constexpr long kDragMessageKind = 96;

    using Data = platform::appkit::DragData;
    using Item = platform::appkit::DragItem;

    static GRP<GDrag> Create(TTask task);
    // The drag a message from a drag or drop attachment carries; null for
    // any other message.
    static GDrag* FromMessage(const GChangeMessage& message);

    // The type names the toolkit trades in.
    static const char* FileNamesType() { return platform::appkit::dragType::kFileNames; }
    static const char* UrlsType() { return platform::appkit::dragType::kUrls; }
    static const char* StringType() { return platform::appkit::dragType::kString; }
    static const char* FileContentsType() { return platform::appkit::dragType::kFileContents; }

    // Assigns only a different value; true when it changed.
    template <typename T>
    static bool SetAttribute(T& field, const T& value) {
        if (field == value) return false;
        field = value;
        return true;
    }

    TTask GetTask() const { return task_; }
    void SetTask(TTask task) { task_ = task; }
    uint32_t GetOperation() const { return operation_; }
    void SetOperation(uint32_t operation) { operation_ = operation; }
    const GGeoPoint<float>& GetLocation() const { return location_; }
    bool SetLocation(const GGeoPoint<float>& location) { return SetAttribute(location_, location); }
    const GRP<GImage>& GetImage() const { return image_; }
    bool SetImage(const GRP<GImage>& image);
    const GGeoPoint<float>& GetImagePosition() const { return imagePosition_; }
    bool SetImagePosition(const GGeoPoint<float>& position) { return SetAttribute(imagePosition_, position); }
    const GModifier& GetModifiers() const { return modifiers_; }
    void SetModifiers(const GModifier& modifiers) { modifiers_ = modifiers; }
    bool IsAccepted() const { return accepted_; }
    void SetAccepted(bool accepted) { accepted_ = accepted; }

    // False for an empty type name; else replaces what the type held.
    bool SetData(const std::string& type, const Item& item);
    // Null when the type is absent.
    const Item* GetData(const std::string& type) const;
    const Data& GetAllData() const { return data_; }
    // True when there was any.
    bool ClearData();

    const std::set<std::string>& GetTypes() const { return types_; }
    bool SetTypes(const std::set<std::string>& types) { return SetAttribute(types_, types); }

    // The strings of an entry (file names, URLs, the string); empty for none.
    static std::vector<std::string> GetStringList(const Item* item);

private:
    explicit GDrag(TTask task) : task_(task) {}

    uint32_t operation_ = 0;
    GGeoPoint<float> location_{0, 0};
    GRP<GImage> image_;
    GGeoPoint<float> imagePosition_{0, 0};
    GModifier modifiers_;
    Data data_;
    TTask task_;
    std::set<std::string> types_;
    bool accepted_ = false;
};

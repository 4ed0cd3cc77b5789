#pragma once
// A listener of a drop target or drag source that logs each task it hears
// ("A:4"), answers as it was set up to, and keeps the drop it took.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/foundation/sender.h"
#include "toolkit/views/core/drag.h"

class CDragListener : public GListener {
public:
    CDragListener(std::vector<std::string>* log, std::string name, std::set<std::string> types)
        : log_(log), name_(std::move(name)), types_(std::move(types)) {}

    // What a drag source's listener puts on the pasteboard.
    GDrag::Data offered;
    // The operation it allows a drag over its target; 0 refuses.
    uint32_t operation = platform::appkit::kDragCopy;
    // The data of the drop it took, and where.
    GDrag::Data dropped;
    GGeoPoint<float> dropLocation{-1, -1};

    void Message(GChangeMessage& message) override {
        GDrag* drag = GDrag::FromMessage(message);
        if (!drag) return;
        if (log_ && drag->GetTask() != GDrag::kTaskGetTypes)
            log_->push_back(name_ + ":" + std::to_string(drag->GetTask()));
        switch (drag->GetTask()) {
            case GDrag::kTaskStart:
                for (const auto& [type, item] : offered) drag->SetData(type, item);
                drag->SetAccepted(!offered.empty());
                break;
            case GDrag::kTaskGetTypes: drag->SetTypes(types_); break;
            case GDrag::kTaskTest:
            case GDrag::kTaskEnter:
            case GDrag::kTaskUpdate: drag->SetOperation(drag->GetOperation() & operation); break;
            case GDrag::kTaskPerform:
                dropped = drag->GetAllData();
                dropLocation = drag->GetLocation();
                drag->SetAccepted(true);
                break;
            default: break;
        }
    }

private:
    std::vector<std::string>* log_;
    std::string name_;
    std::set<std::string> types_;
};

#pragma once
// A plain view that can speak: it draws nothing and takes no input, and its
// sender carries whatever its owner has it announce (an editor connects it
// to the shell's listener).

#include "toolkit/foundation/sender.h"
#include "toolkit/views/core/view.h"

class GSenderView : public GView {
public:
    using GView::GView;

    GSender& GetSender() { return sender_; }

private:
    GSender sender_;
};

#include "toolkit/planes/toolkit_steps.h"

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/rasterizer.h"
#include "toolkit/foundation/main.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_table.h"
#include "toolkit/planes/layer_container.h"

void GInstallToolkitSteps() {
    GToolkitSteps steps;
    steps.prepareDrawingBuffer = [] { GAllocateRasterBuffer(GRasterCell::kBufferBytes); };
    steps.defaultDrawingAttributes = [] { GSetStartupDrawingDefaults(gDefaultText.GetTextFont()); };
    steps.loadImageIndex = [](const GFileRef& index, const GFileRef& data) {
        GLayerContainer::Shared().LoadAtStart(index, data);
    };
    steps.stop = [] {
        GImage::ShutdownCache();
        GFreeRasterBuffer();
        GImageTable::Clear();
        GLayerContainer::Shared().SaveAtStop();
    };
    GMain::SetToolkitSteps(std::move(steps));
}

#include "toolkit/planes/toolkit_steps.h"

#include "toolkit/drawing/rasterizer.h"
#include "toolkit/fonts/builtin_fonts.h"
#include "toolkit/fonts/font.h"
#include "toolkit/fonts/font_cache.h"
#include "toolkit/foundation/main.h"
#include "toolkit/images/image.h"
#include "toolkit/images/image_table.h"
#include "toolkit/planes/layer_container.h"

void GInstallToolkitSteps() {
    GToolkitSteps steps;
    steps.prepareDrawingBuffer = [] { GAllocateRasterBuffer(GRasterCell::kBufferBytes); };
    // The font cache, the start-up fonts and then the drawing defaults with
    // the bitmap font as the text font; false when the cache cannot be made.
    steps.startFonts = [] {
        GRegisterBuiltInFonts();
        GStartupFonts fonts;
        return GRegisterStartupFonts(fonts);
    };
    steps.loadImageIndex = [](const GFileRef& index, const GFileRef& data) {
        GLayerContainer::Shared().LoadAtStart(index, data);
    };
    steps.stop = [] {
        GFont::ShutdownFonts();
        GImage::ShutdownCache();
        GFreeRasterBuffer();
        GImageTable::Clear();
        GLayerContainer::Shared().SaveAtStop();
    };
    GMain::SetToolkitSteps(std::move(steps));
}

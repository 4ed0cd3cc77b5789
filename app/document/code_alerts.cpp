#include "app/document/code_alerts.h"

#include "app/document/document_services.h"

void SvShowBadIsrcAlert() {
    SvCurrentAlerts().showMessage("The ISRC code entered doesn't conform to the expected format.",
                                  "Please use 12 characters without spaces or separators.");
}

void SvShowBadUpcEanAlert() {
    SvCurrentAlerts().showMessage("The UPC/EAN code entered doesn't conform to the expected format.",
                                  "Please use 12 or 13 digits without spaces or separators.");
}

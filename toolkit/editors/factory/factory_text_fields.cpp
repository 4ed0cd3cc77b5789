// The factory's labels, value displays and pop-up fields; each copies the
// factory's text attributes and font.

#include "toolkit/editors/factory/factory_views.h"
#include "toolkit/foundation/exceptions.h"
#include "toolkit/editors/factory/widget_factory.h"
#include "toolkit/views/controls/button.h"
#include "toolkit/views/controls/pop_up_menu.h"
#include "toolkit/views/controls/text_control.h"
#include "toolkit/views/controls/text_display.h"
#include "toolkit/views/special/edit_matrix.h"

using factory_views::Make;
using factory_views::WidgetInfo;

GTextControl* GCreate::MakeTextControl(long id, long x, long y, long w, long h, bool editable) {
    auto* label = Make<GTextControl>(parent_, WidgetInfo(id, x, y, w, h), id, GetTextFont(), editable);
    label->SetTextInfo(Text(), 0, 0);
    return label;
}

GTextControl* GCreate::CreateLabel(long id, long parameter, long x, long y, long w, long h, bool editable) {
    GTextControl* label = MakeTextControl(id, x, y, w, h, editable);
    RegisterControl(label, id);
    BindControl(label, parameter, 0);
    return label;
}

GTextControl* GCreate::CreateLabel2(long id, long parameter, long x, long y, long w, long h) {
    GTextControl* label = MakeTextControl(id, x, y, w, h, true);
    RegisterControl(label, id);
    BindControl2(label, id, parameter, 0);
    return label;
}

GTextControl* GCreate::CreateValueDisplay(long id, long parameter, long x, long y, long w, long h) {
    GTextControl* display = MakeTextControl(id, x, y, w, h, false);
    for (long valueId : display->GetValueIds()) display->SetValueEnabled(false, valueId);
    RegisterControl(display, id);
    BindControl(display, parameter, 0);
    return display;
}

GTextControl* GCreate::CreateImageLabel(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                        long tw, long th, const char* image, long imageOption, bool editable) {
    GTextControl* label = MakeTextControl(id, x, y, w, h, editable);
    label->SetTextRect({static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw),
                        static_cast<float>(ty + th)});
    if (image) label->SetImageByName(0, image, imageOption, false);
    RegisterControl(label, id);
    BindControl(label, parameter, 0);
    return label;
}

GTextControl* GCreate::CreateImageTextField(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                            long tw, long th, const char* image, long imageOption) {
    GTextControl* field = MakeTextControl(id, x, y, w, h, true);
    field->SetTextRect({static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw),
                        static_cast<float>(ty + th)});
    if (image) field->SetImageByName(0, image, imageOption, false);
    RegisterControl(field, id);
    BindControl2(field, id, parameter, 0);
    return field;
}

GTextControl* GCreate::CreateText(long id, long x, long y, long w, long h, const char* text) {
    GTextControl* label = MakeTextControl(id, x, y, w, h, true);
    label->SetValueTextAndUnit(text ? text : "", "", 0);
    return label;
}

GPopUpMenu* GCreate::MakePopUp(long id, long x, long y, long w, long h, long tx, long ty, long tw, long th,
                               long menuX, long menuY, const char* image, long imageOption) {
    const GView::Rect textRect{static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw),
                               static_cast<float>(ty + th)};
    const GView::Point menuOffset{static_cast<float>(menuX), static_cast<float>(menuY)};
    auto* menu = Make<GPopUpMenu>(parent_, WidgetInfo(id, x, y, w, h), id, textRect, menuOffset, true, false, false);
    menu->SetTextInfo(Text(), 0, 0);
    if (image) {
        menu->SetImageByName(0, image, imageOption, false);
        menu->SetImageRow(imageOption);
    }
    return menu;
}

GPopUpMenu* GCreate::CreateEditField(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                     long tw, long th, long menuX, long menuY, const char* image, long imageOption) {
    GPopUpMenu* menu = MakePopUp(id, x, y, w, h, tx, ty, tw, th, menuX, menuY, image, imageOption);
    RegisterControl(menu, id);
    BindPopUpMenu2(menu, id, parameter, 0);
    return menu;
}

GImagePopUpMenu* GCreate::CreateImagePopUpMenu(long id, long parameter, long x, long y, long w, long h, long tx,
                                               long ty, long tw, long th, long menuX, long menuY, const char* image) {
    const GView::Rect textRect{static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw),
                               static_cast<float>(ty + th)};
    const GView::Point menuOffset{static_cast<float>(menuX), static_cast<float>(menuY)};
    auto* menu =
        Make<GImagePopUpMenu>(parent_, WidgetInfo(id, x, y, w, h), id, textRect, menuOffset, true, false, false);
    menu->SetTextInfo(Text(), 0, 0);
    if (image) menu->SetImageByName(0, image, 0, false);
    RegisterControl(menu, id);
    BindPopUpMenu(menu, parameter, 0);
    for (long valueId : menu->GetValueIds()) menu->SetValueEnabled(true, valueId);
    return menu;
}

GPopUpMenu* GCreate::CreateEditField2(long id, long parameter, long x, long y, long w, long h) {
    return CreateEditField(id, parameter, x, y, w, h, 0, 0, w, h, w, 0, nullptr, 0);
}

GPopUpMenu* GCreate::CreatePopUpField(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                      long tw, long th, long menuX, long menuY) {
    GPopUpMenu* menu = MakePopUp(id, x, y, w, h, tx, ty, tw, th, menuX, menuY, nullptr, 0);
    RegisterControl(menu, id);
    BindPopUpMenu(menu, parameter, 0);
    return menu;
}

GTextDisplay* GCreate::CreateImageTextDisplay(long id, long parameter, long x, long y, long w, long h, long tx,
                                              long ty, long tw, long th, const char* image, long imageOption) {
    auto* display = Make<GTextDisplay>(parent_, WidgetInfo(id, x, y, w, h), id, GetTextFont());
    display->SetTextStyle(Text());
    display->SetTextRect({static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw),
                          static_cast<float>(ty + th)});
    if (image) display->SetImageByName(0, image, imageOption, false);
    RegisterControl(display, id);
    BindControl2(display, id, parameter, 0);
    return display;
}

GTextDisplay* GCreate::CreateImageTextDisplay(long id, long parameter, long x, long y, long w, long h) {
    return CreateImageTextDisplay(id, parameter, x, y, w, h, 0, 0, w, h, nullptr, 0);
}

GButton* GCreate::CreatePlainButton(long id, long parameter, long x, long y, long w, long h) {
    auto* button = Make<GButton>(parent_, WidgetInfo(id, x, y, w, h), id, GButton::kToggle);
    RegisterControl(button, id);
    BindControl2(button, id, parameter, 0);
    return button;
}

GView* GCreate::CreateView(long id, long x, long y, long w, long h) {
    return Make<GView>(parent_, WidgetInfo(id, x, y, w, h));
}

GPopUpMenu* GCreate::CreatePopUpMenuInTable(GListener* listener, long parameter, GView* view,
                                            std::vector<GControl*>& table, long x, long y, long w, long h, long tx,
                                            long ty, long tw, long th, const TPopUpLook& look) {
    GThrowIf(look.id < 0 || look.id >= static_cast<long>(table.size()));
    const GView::Rect textRect{static_cast<float>(tx), static_cast<float>(ty), static_cast<float>(tx + tw),
                               static_cast<float>(ty + th)};
    const GView::Point menuOffset{static_cast<float>(look.menuX), static_cast<float>(look.menuY)};
    auto* menu =
        Make<GPopUpMenu>(view, WidgetInfo(look.id, x, y, w, h), look.id, textRect, menuOffset, true, false, false);
    GIText text = Text();
    text.SetColor(look.colour);
    text.SetSize(look.size);
    text.SetAlignment(kAlignCentre);
    menu->SetTextInfo(text, 0, 0);
    if (look.image) {
        menu->SetImageByName(0, look.image, look.imageOption, false);
        menu->SetImageRow(look.imageOption);
    }
    table[static_cast<size_t>(look.id)] = menu;
    BindPopUpToParameter(menu, listener, parameter, 0);
    return menu;
}

GEditMatrix* GCreate::CreateEditMatrix(long id, long x, long y, long cellWidth, long cellHeight, long columns,
                                       long rows) {
    auto* matrix = Make<GEditMatrix>(parent_, WidgetInfo(id, x, y, cellWidth * columns, cellHeight * rows), id);
    RegisterControl(matrix, id);
    matrix->SetCellSize(static_cast<float>(cellWidth), static_cast<float>(cellHeight));
    return matrix;
}

#pragma once
// The base of every editor factory. An editor shell builds its editor by
// making a factory on the stack with itself and the background view and
// calling creation operations; each creates one widget in the current
// parent view, registers it in the shell's control table under its id and
// binds it to a shell parameter, so that moving the widget sets the
// parameter and a parameter change moves the widget (the shell's refresh,
// see CEditorShellBasis::UpdateControls). The factory owns nothing: the
// widgets belong to the view tree, the table only points at them. Its text
// attributes are those of every text control it makes; TSaver keeps and
// restores them and the parent around a temporary change. Main thread only.

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/drawing/attributes.h"
#include "toolkit/drawing/geometry.h"
#include "toolkit/foundation/ref_counted.h"
#include "toolkit/foundation/resource_format.h"
#include "toolkit/images/rgb.h"
#include "toolkit/views/controls/slide_activation.h"

class CEditorShellBasis;
class GContextMenu;
class GControl;
class GControlGroup;
class GDragSource;
class GDropTarget;
class GEditMatrix;
class GFXKnob;
class GFXKnob2;
class GFXRadialSlider;
class GBitmapGroup;
class GBlinkButton;
class GButton;
class GFlashLight;
class GPresetButton;
class GTextButton;
class GTextButton2;
class GFXSliderDoubleLinear;
class GFXSliderDoubleLinear2;
class GFXSliderLinear2;
class GFXSliderLinear3;
class GFXSliderLinearText;
class GSaSlider;
class GTextDisplay;
class GFXSliderLinear;
class GFXSliderMirrorLinear;
class GFXSliderMirrorLinearPM;
class GImageSliderLinear;
class GImageValueControl;
class GSyncControlValue;
class GValueChanger;
class GImageSliderRadial;
class GPopUpMenu;
class GTextControl;
class GImage;
class GImageButton;
class GImageButton2;
class GImagePopUpMenu;
class GImageView;
class GLightButton;
class GLightButton2;
class GListener;
class GRemoteButton;
class GStepButton;
class GView;
class GViewClickArea;
class GViewDragAlias;
class GViewSwitch;
class GLevelMeterBar;
class GFXBandAnalyzerMeter;
class GFXGonioMeter;
class GCorrelationMeterGradientBar;
class GImageCorrelationMeter;
class GFXMultiBalanceCorrelationMeter;
class GLevelMeterGradientBar;
class GLevelMeterImageBar;
class GFXGraphBrenzara;
class GFXGraphCurve;
class GFXGraphDenoiser;
class GFXGraphEnvelope;
class GFXGraphSpectralGate;
class GFXGraphSubBass;
class GFXTalvenor;
class ZUZObject;
class ZUZShButton_S;
class ZUZShButtonB;
class ZUZShCustomLine_XY;
class ZUZShPointB;
class ZUZShPoint_XY;
class ZUZShPolyLine_XY;
class ZUZShWindow_XY;
class ZUZValue;
struct ZUZCoPointXY;
class GBaseView;
class GColorImageControl;
class GLinkedValueControl;
class GSenderView;
class GSliderRange2;
namespace platform::appkit {
class ToolkitHost;
}

class GCreate : public GAttribute {
public:
    // Keeps the creator's parent and line, fill and text attributes and puts
    // them back when the scope ends, also when an exception leaves it.
    class TSaver {
    public:
        explicit TSaver(GCreate* creator);
        ~TSaver();
        TSaver(const TSaver&) = delete;
        TSaver& operator=(const TSaver&) = delete;

    private:
        GCreate* creator_;
        GView* parent_ = nullptr;
        GILine line_;
        GIFill fill_;
        GIText text_;
    };

    // The text style is the toolkit's text alignment code.
    GCreate(CEditorShellBasis* shell, GView* parent, const GRGB& textColour, float textSize, long textStyle,
            bool toolTip, bool toolTipFollowsMouse);
    // No parent yet, 11-point text aligned middle left, tool tips that follow
    // the mouse.
    explicit GCreate(CEditorShellBasis* shell);
    ~GCreate() override = default;
    GCreate(const GCreate&) = delete;
    GCreate& operator=(const GCreate&) = delete;

    // ---- State ----
    GView* GetParent() const { return parent_; }
    void SetParent(GView* parent) { parent_ = parent; }
    CEditorShellBasis* GetShell() const { return shell_; }
    // Null without a shell or for an id outside the table.
    GControl* GetControl(long id) const;
    bool GetBindToShell() const { return bindToShell_; }
    void SetBindToShell(bool bind) { bindToShell_ = bind; }
    // For controls registered from now on.
    void SetControlOptions(bool toolTip, bool toolTipFollowsMouse);
    bool GetToolTipOption() const { return toolTip_; }
    bool GetToolTipFollowsMouseOption() const { return toolTipFollowsMouse_; }

    // ---- Registration ----
    // GSysMemoryException without a shell or before the shell has a control
    // table; GSystemException "conditional error" for an id outside the
    // table (the table is unchanged). An earlier control under the id is
    // replaced.
    void RegisterControl(GControl* control, long id);

    // ---- Binding: the shell's listener when bindToShell, else none ----
    void BindControl(GControl* control, long parameter, long valueId);
    void BindControl2(GControl* control, long id, long parameter, long valueId);
    void BindPopUpMenu(GControl* control, long parameter, long valueId);
    void BindPopUpMenu2(GControl* control, long id, long parameter, long valueId);
    void BindContextMenu(GControl* control, long parameter, long valueId);
    void BindContextMenu2(GControl* control, long id, long parameter, long valueId);

    // Gives the control a value for the parameter under valueId, carrying the
    // controller's range, step, default, texts and whether it may be edited.
    // Parameter 0 stands for none: the listener is connected, nothing bound.
    void BindToParameter(GControl* control, GListener* listener, long parameter, long valueId);
    // The same for a pop-up menu; under value id 0 the menu gets one line
    // per step.
    void BindPopUpToParameter(GControl* control, GListener* listener, long parameter, long valueId);
    // As the pop-up binder, but nothing at all without a control or a
    // parameter.
    void BindContextMenuToParameter(GControl* control, GListener* listener, long parameter, long valueId);

    // ---- Helpers ----
    // The size of the image, of one frame for a tiled image. The name form
    // throws GResException for a name that no bundle holds.
    static bool GetImageSize(const char* imageName, long* width, long* height);
    static bool GetImageSize(const GRP<GImage>& image, long* width, long* height);
    struct TImageSize {
        long width = 0;
        long height = 0;
    };
    // The same as a value; throws GResException for a name that no bundle
    // holds, before anything is made.
    static TImageSize ImageSizeOf(const char* imageName);
    // Looks every named image up before a control that names them is made,
    // so that a missing one (GResException) leaves nothing half built.
    static void RequireImages(std::initializer_list<const char*> names);
    // Fills the image load table: type 1 bias, 2 gain, 3 power 1/x of each
    // level; other types (and a power of 0) leave the table as it is.
    static void SetImageCurve(long type, float x);
    // Recolours the view and its children to the hue of named colour
    // `index`, the index naming the recoloured images; an index outside 0 to
    // 7 gives hue 0.
    static void ApplyColourScheme(GView& view, long index);
    // Grows the frame of the shell's control `id`: a positive dx moves its
    // right edge, a negative one its left edge, dy likewise bottom and top.
    void GrowControl(long dx, long dy, long id);

    // ---- Images and image controls ----
    // Not registered: a picture in the parent view of the image's (one
    // frame's) size, showing `frame` of a tiled image.
    GImageView* CreateImage(long id, long x, long y, const char* image, long loadFlag, long unused, long frame);

    // Shows the frame of its image that its value selects; registered and
    // bound, then every value's enabled flag set to `enabled`.
    GImageValueControl* CreateImageControl(long id, long parameter, long x, long y, const char* image, bool enabled);
    // The same from an image record, sized by the whole image. A record that
    // does not decode is a GResException before anything is made.
    GImageValueControl* CreateImageControl(long id, long parameter, long x, long y,
                                           const GResFormatImagePNG* record, bool enabled);
    // Shows the frame of its image that its value selects, sized by the
    // image. Without a parameter its value spans 0 to 2147483647 and starts
    // one below the top, so that it shows the last frame until it is set.
    // A control of the image's size with one value fixed at 0, registered
    // and bound, its image taking the option and the two colours.
    GColorImageControl* CreateColorImageControl(long id, long parameter, long x, long y, const char* image,
                                                long option, const GRGB& colour1, const GRGB& colour2);
    GImageValueControl* CreateImageFrameControl(long id, long parameter, long x, long y, const char* image,
                                                long option);

    // ---- Buttons ----
    GImageButton* CreateImageButton(long id, long parameter, long x, long y, long w, long h, long mode,
                                    const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GImageButton* CreateButton(long id, long parameter, long x, long y, const char* image, long row, long mode,
                               long unused = 0);
    // From an image record, one frame's size.
    GImageButton* CreateButton(long id, long parameter, long x, long y, const GResFormatImagePNG* record, long row,
                               long mode, const GRP<GSlideActivation>& slide);
    GImageButton2* CreateImageButton2(long id, long parameter, long x, long y, long w, long h, long mode,
                                      const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GLightButton* CreateLightButton(long id, long parameter, long x, long y, const char* image, long row, long mode,
                                    const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GLightButton2* CreateLightButton2(long id, long parameter, long x, long y, const char* image, long row,
                                      long mode, const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GStepButton* CreateStepButton(long id, long parameter, long x, long y, const char* image, long step,
                                  long wrap);
    // A button that sets `value` on the control registered under targetId
    // when it is switched on; registered only for an id other than 0, never
    // bound.
    GRemoteButton* CreateLinkedControl(long id, long targetId, long value, long x, long y, long w, long h,
                                       long mode, const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GRemoteButton* CreateLinkedControl2(long id, long targetId, long value, long valueId, long x, long y, long w,
                                        long h, long mode,
                                        const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GRemoteButton* CreateLinkedButton(long id, long targetId, long value, long x, long y, const char* image,
                                      long row, long mode,
                                      const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());

    // Operations no built-in editor calls.
    GImageView* CreateImageInView(GView* view, long id, long x, long y, const char* image, long loadFlag,
                                  long tag);
    GFlashLight* CreateFlashLight(long id, long x, long y, long intervalMs, long running, const char* image);
    GImageButton2* CreateButton2(long id, long parameter, long x, long y, const char* image, long row, long mode,
                                 const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GBlinkButton* CreateBlinkButton(long id, long parameter, long x, long y, const char* image, long mode,
                                    const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    // Registered, not bound.
    GPresetButton* CreatePresetButton(long id, long unused, long x, long y, const char* image, long row, long mode,
                                      const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GTextButton2* CreateImageTextButton(long id, long parameter, long x, long y, const char* image, long row,
                                        long mode, const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    // Text in the whole button, in a given rectangle, or over an image.
    GTextButton* CreateTextButton(long id, long parameter, long x, long y, long w, long h, long mode,
                                  const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GTextButton* CreateTextButton(long id, long parameter, long x, long y, long w, long h, long tx, long ty, long tw,
                                  long th, long mode, const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GTextButton* CreateTextButton(long id, long parameter, long x, long y, long tx, long ty, long tw, long th,
                                  const char* image, long row, long mode,
                                  const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());
    GTextButton2* CreateTextButton2(long id, long parameter, long x, long y, long w, long h, long mode,
                                    const GRP<GSlideActivation>& slide = GRP<GSlideActivation>());

    // ---- Menus and groups ----
    // Null for a null view. Without a parameter the menu is connected to the
    // shell's listener whatever bindToShell says.
    GContextMenu* CreateContextMenu(long id, long parameter, GView* view, long option1, long option2,
                                    long option3);
    // The same, not covering its view but opening over the rectangle
    // (x, y, w, h) of it.
    GContextMenu* CreateContextMenu(long id, long parameter, GView* view, long x, long y, long w, long h,
                                    long option2, long option3);
    // The controls registered under the ids become a radio group for the
    // parameter, in the order given.
    GControlGroup* CreateRemoteGroup(long id, long parameter, std::initializer_list<long> memberIds);
    GControlGroup* CreateRemoteGroup(long id, long parameter, const std::vector<long>& memberIds);
    // Keeps the listed controls in step; the caller keeps the synchroniser,
    // which must outlive its controls' messages. Null controls are skipped.
    struct TSyncEntry {
        GControl* control;
        long valueId;
        long flags;
    };
    static std::unique_ptr<GSyncControlValue> CreateSyncControlValue(std::initializer_list<TSyncEntry> entries);

    // ---- Shapes of the shape-graph editors: each entered in parent under
    // the child id id1 in the group id2 (a parent that already has a child
    // id1 leaves the shape to the caller alone); null when the parent or a
    // value the shape needs is missing ----
    static GRP<ZUZShPoint_XY> CreatePointShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                               const GRP<ZUZValue>& xValue, const GRP<ZUZValue>& yValue,
                                               const std::string& name);
    // A point on a radius and an angle in degrees.
    static GRP<ZUZShPointB> CreatePointShapeB(long id1, long id2, const GRP<ZUZObject>& parent,
                                              const GRP<ZUZValue>& radius, const GRP<ZUZValue>& angle,
                                              const std::string& name);
    // A curve its owner computes, without values.
    static GRP<ZUZShCustomLine_XY> CreateShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                               const std::string& name);
    static GRP<ZUZShWindow_XY> CreateWindowShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                                 const GRP<ZUZValue>& xValue, const GRP<ZUZValue>& yValue,
                                                 const std::string& name);
    // A button at a fixed value position switching bits of bitmapValue.
    static GRP<ZUZShButton_S> CreateButtonShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                                const GRP<ZUZValue>& bitmapValue, const ZUZCoPointXY& position,
                                                const std::string& name);
    // A button switching bits of value1, placed by value2 (x) and value3 (y).
    static GRP<ZUZShButtonB> CreateButtonShapeB(long id1, long id2, const GRP<ZUZObject>& parent,
                                                const GRP<ZUZValue>& value1, const GRP<ZUZValue>& value2,
                                                const GRP<ZUZValue>& value3, const std::string& name);
    // An empty poly-line whose vertices its owner sets.
    static GRP<ZUZShPolyLine_XY> CreatePolyLineShape(long id1, long id2, const GRP<ZUZObject>& parent,
                                                     const std::string& name);
    // A child of the control under sourceId that sets `value` on the control
    // under targetId whenever the source reports a value; it takes the
    // source's listeners' place. Null without a source control.
    GValueChanger* CreateValueChanger(long sourceId, long targetId, long value, long valueId);
    // Lets `view` take drops: a drop target under the id and name, attached
    // to the view (which owns it), entered in the root's drop targets and
    // heard by the shell. GSysMemoryException without a shell; null for a
    // null view, which could own nothing.
    GDropTarget* CreateDragDropAttachment(long id, GView* view, const char* name);
    // An invisible rectangle in the parent that reports presses and
    // releases (ids -12 and -13) to the shell's listener when there is a
    // shell. Null without a parent.
    GViewClickArea* CreateClickArea(long id, long left, long top, long width, long height);
    // A drag alias at (left, top), as large as the named image (one frame
    // of a tiled one), that draws the background under the drag image
    // rectangle (dragLeft, dragTop, width, height) while pressed. Named
    // "DragAlias". Null without a parent; GResException for a name that no
    // bundle holds.
    GViewDragAlias* CreateDragAliasView(long id, long controlId, long left, long top, long dragLeft, long dragTop,
                                        long width, long height, const char* image, long unused, float dragFactor);
    // A drag alias as CreateDragAliasView makes it, its drag factor set to
    // `value`, that starts drags of the kind through a drag source under
    // attachmentId named "DragAlias". Null without a parent; GSysMemoryException
    // without a shell.
    GViewDragAlias* CreateContextMenu(long id, long attachmentId, long x, long y, long ix, long iy, long iw, long ih,
                                      const char* image, long kind, float value);
    // A drag source on the view, made as the drop target above and entered
    // in the root's drag sources. The kind is the message that starts the
    // drag (press -1021, long click -1022, drag -1023); any other kind,
    // such as -1, means the long click.
    GDragSource* CreateDragAttachment(long id, GView* view, const char* name, long kind);
    // The controls under the ids become slaves of a bit-mask group for the
    // parameter, each with its value id and the bits it clears.
    struct TBitmapMember {
        long controlId;
        long valueId;
        long clearMask;
    };
    GBitmapGroup* CreateBitmapGroup(long id, long parameter, std::initializer_list<TBitmapMember> members);
    // Shows the view mapped to the switch's value and hides the others; a
    // later pair for the same value replaces an earlier one.
    GViewSwitch* CreateViewSwitch(long id, long parameter, std::initializer_list<std::pair<long, GView*>> views);

    // ---- Level meters ----
    // The editor feeds the meters; they show no parameter but are connected
    // to the shell's listener (a click on one is heard there). The level
    // count, scale mode and orientation go to the meter unchanged; image
    // names may be null: no image is set then.
    GLevelMeterBar* CreateMeter(long id, long x, long y, long w, long h, long levelCount, long scaleMode,
                                bool vertical, long unused = 0);
    GLevelMeterImageBar* CreateImageMeter(long id, long x, long y, long w, long h, long levelCount, long scaleMode,
                                          bool vertical, long unused, const char* image2, const char* image0,
                                          const char* image1);
    GLevelMeterGradientBar* CreateGradientMeter(long id, long x, long y, long w, long h, long levelCount,
                                                long scaleMode, bool vertical);
    // Registered and bound to the parameter (value id 0); made with option 1.
    GFXGonioMeter* CreateGonioMeter(long id, long parameter, long x, long y, long w, long h);
    // A multi-bar meter for two readings and their markers; the four words
    // go to the meter's constructor (level count, scale mode, orientation,
    // value count). Registered, not bound: its user binds the values.
    GFXBandAnalyzerMeter* CreateDualMeter(long id, long x, long y, long w, long h, long levelCount, long scaleMode,
                                          bool vertical, long valueCount);
    // The band analyzer: `bars` upright bars over the range 5..60 with holds
    // and 3-second markers, registered; its value 0 (the scale's top) bound
    // to parameter0 and value 1 (the range) to parameter1.
    GFXBandAnalyzerMeter* CreateBandAnalyzerMeter(long id, long parameter0, long parameter1, long x, long y, long w,
                                                  long h, long bars);
    // Correlation views; views, not controls, so they are answered to the
    // caller rather than registered in the shell's table.
    GCorrelationMeterGradientBar* CreateCorrelationMeter(long id, long x, long y, long w, long h);
    // An image-drawn balance bar.
    GImageCorrelationMeter* CreateBalanceBar(long id, long x, long y, long w, long h);
    // The surround panel: its balance vector moves on the circle of `radius`
    // pixels round `centre`.
    GFXMultiBalanceCorrelationMeter* CreateSurroundPanel(long id, long x, long y, long w, long h,
                                                         const GGeoPoint<float>& centre, float radius);
    GFXMultiBalanceCorrelationMeter* CreateMultiBalanceCorrelationMeter(long id, long x, long y, long w, long h,
                                                                        const GGeoPoint<float>& centre, float radius);

    // ---- Graph views: never bound; the image, when given, is image 0 ----
    // Not registered.
    GFXGraphCurve* CreateCurveGraph(long id, long x, long y, long w, long h, const char* image);
    GFXGraphEnvelope* CreateEnvelopeGraph(long id, long x, long y, long w, long h, const char* image);
    GFXGraphDenoiser* CreateDenoiserGraph(long id, long x, long y, long w, long h, const char* image);
    GFXGraphSpectralGate* CreateSpectralGateGraph(long id, long x, long y, long w, long h);
    GFXGraphSubBass* CreateSubBassGraph(long id, long x, long y, long w, long h, const char* image);
    GFXGraphBrenzara* CreateBrenzaraGraph(long id, long x, long y, long w, long h);
    // A plain view, not a control: not registered.
    GFXTalvenor* CreateTalvenor(long id, long x, long y, long w, long h, long option, const char* image);

    // ---- Sliders and knobs: a second parameter binds value 1 ----
    using Point = GGeoPoint<float>;
    // Image names may be null: no image is set then.
    GFXSliderLinear* CreateSlider(long id, long parameter, long x, long y, long w, long h, const char* thumbImage,
                                  const char* trackImage, const Point& trackStart, const Point& trackEnd,
                                  const Point& thumbOffset);
    GImageSliderLinear* CreateImageSlider(long id, long parameter, long x, long y, long w, long h,
                                          const char* thumbImage, const char* image0, const char* image2,
                                          const Point& trackStart, const Point& trackEnd, const Point& thumbOffset);
    GFXSliderDoubleLinear* CreateDoubleSlider(long id, long parameter1, long parameter2, long x, long y, long w,
                                              long h, const char* image0, const char* image1, const char* image2,
                                              const Point& trackStart, const Point& trackEnd,
                                              const Point& thumbOffset0, const Point& thumbOffset1);
    GFXSliderMirrorLinear* CreateMirrorSlider(long id, long parameter1, long parameter2, long x, long y, long w,
                                              long h, const char* image0, const char* image1, const char* image2,
                                              const Point& point1, const Point& point2, const Point& thumbOffset0,
                                              const Point& thumbOffset1);
    GFXSliderMirrorLinearPM* CreateMirrorSliderPM(long id, long parameter1, long parameter2, long x, long y, long w,
                                                  long h, const char* image0, const char* image1, const char* image2,
                                                  const Point& point1, const Point& point2,
                                                  const Point& thumbOffset0, const Point& thumbOffset1);
    GFXKnob* CreateKnobControl(long id, long parameter, long x, long y, long w, long h, const char* thumbImage,
                               const char* bodyImage, const Point& thumbOffset, const Point& centre, float radius,
                               float startAngle, float endAngle, long direction);
    GFXKnob2* CreateKnobControl2(long id, long parameter, long x, long y, long w, long h, const char* thumbImage,
                                 const char* bodyImage, const Point& thumbOffset, const Point& centre, float radius,
                                 float startAngle, float endAngle, long direction);
    // Each ring's angles come with its direction here; the control takes the
    // angles first.
    GFXRadialSlider* CreateDualKnob(long id, long parameter1, long parameter2, long x, long y, long w, long h,
                                    const char* image0, const char* image1, const char* image2, const char* image3,
                                    const Point& thumbOffset0, const Point& thumbOffset1, const Point& centre,
                                    float radius0, float radius1, float startAngle0, float endAngle0,
                                    long direction0, float startAngle1, float endAngle1, long direction1);
    GImageSliderRadial* CreateImageRadialSlider(long id, long parameter, long x, long y, long w, long h,
                                                const char* thumbImage, const char* image2, const char* image4,
                                                const Point& thumbOffset, const Point& point2, const Point& point4,
                                                const Point& centre, float radius, float radius2, float startAngle,
                                                float endAngle, long direction);

    GFXSliderLinear2* CreateSlider2(long id, long parameter1, long parameter2, long x, long y, long w, long h,
                                    const char* image0, const char* image1, const char* image2, const char* image3,
                                    const Point& start0, const Point& start1, const Point& end0, const Point& end1,
                                    const Point& thumbOffset0, const Point& thumbOffset1);
    // Three parameters, six images (ids 0 to 5), a track per part.
    GFXSliderLinear3* CreateSlider3(long id, const std::array<long, 3>& parameters, long x, long y, long w, long h,
                                    const std::array<const char*, 6>& images, const std::array<Point, 3>& starts,
                                    const std::array<Point, 3>& ends, const std::array<Point, 3>& thumbOffsets);
    GFXSliderDoubleLinear2* CreateDoubleSlider2(long id, long parameter1, long parameter2, long x, long y, long w,
                                                long h, const char* image0, const char* image1, const char* image2,
                                                const Point& trackStart, const Point& trackEnd,
                                                const Point& thumbOffset0, const Point& thumbOffset1);
    GFXSliderLinearText* CreateTextSlider(long id, long parameter, long x, long y, long w, long h,
                                          const char* thumbImage, const char* trackImage, const Point& trackStart,
                                          const Point& trackEnd, const Point& textOffset, const Point& thumbOffset);
    GSaSlider* CreateSaSlider(long id, long parameter, long x, long y, long w, long h, const char* thumbImage,
                              const char* trackImage, const Point& point1, const Point& point2, const Point& point3,
                              const Point& thumbOffset);

    // An image button in `view`, kept in the caller's table under `id`
    // (GSystemException "conditional error" outside it) rather than the
    // shell's, bound to the listener and parameter.
    GImageButton* CreateImageButtonInTable(GListener* listener, long parameter, GView* view,
                                           std::vector<GControl*>& table, long x, long y, long row, long id,
                                           const char* image, long mode);

    // A pop-up menu in `view`, kept in the caller's table under its id like
    // the button above, with its own text colour and size (the factory's
    // font, centred) and bound with the pop-up binder.
    struct TPopUpLook {
        GRGB colour;
        float size;
        long menuX, menuY;
        long id;
        const char* image;
        long imageOption;
    };
    GPopUpMenu* CreatePopUpMenuInTable(GListener* listener, long parameter, GView* view,
                                       std::vector<GControl*>& table, long x, long y, long w, long h, long tx,
                                       long ty, long tw, long th, const TPopUpLook& look);

    // ---- Ready-made builders ----
    // Each builds in `view`, stores its widgets in the caller's table under
    // their ids instead of registering them (GSystemException "conditional
    // error" for an id outside the table), binds them to the listener and
    // parameter(s), applies the colour scheme of a named colour other than 0
    // and adds editable value labels (48 x 12 unless said otherwise) in that
    // colour, bound to the same parameter. A label id of 0 or less makes no
    // label.
    using ControlTable = std::vector<GControl*>;
    struct TBuildPlace {
        GListener* listener;
        GView* view;
        ControlTable* table;
        long x, y;
        long colourIndex;
    };
    static GFXKnob* BuildKnob1(GCreate& factory, const TBuildPlace& place, long parameter, long id, long labelId,
                               const Point& labelOffset);
    static GFXKnob* BuildKnob2(GCreate& factory, const TBuildPlace& place, long parameter, long id, long labelId);
    static GFXKnob* BuildKnob3(GCreate& factory, const TBuildPlace& place, long parameter, long id, long labelId,
                               const Point& labelOffset);
    static GFXSliderMirrorLinear* BuildMirrorSlider(GCreate& factory, const TBuildPlace& place, long parameter1,
                                                    long parameter2, long id, long labelId);
    static GFXSliderLinear2* BuildDoubleSlider1(GCreate& factory, const TBuildPlace& place, long parameter1,
                                                long parameter2, long id, long labelId1, long labelId2);
    static GFXSliderLinear2* BuildDoubleSlider2(GCreate& factory, const TBuildPlace& place, long parameter1,
                                                long parameter2, long id, long labelId1, long labelId2);
    // Horizontal sliders 144 x 25 on a track from (12, 12) to (131, 12):
    // label 50 wide at a position in the view the caller gives.
    static GFXSliderLinear* BuildSlider1(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                         long labelId, const Point& labelPosition);
    // (length + 12) x 25 with a picture for the rest of the track; label 50
    // wide above the right end.
    static GFXSliderLinear* BuildSlider2(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                         long labelId, long length);
    // Thumb only; two labels 42 wide above the two ends.
    static GFXSliderLinear* BuildSlider3(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                         long labelId1, long labelId2);
    // Label 50 wide above, at labelShift - 41 from the left.
    static GFXSliderLinear* BuildSlider4(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                         long labelId, long labelShift);
    // Vertical faders that write their own value beside the thumb, the
    // minimum at the bottom; no labels.
    static GFXSliderLinearText* BuildFader1(GCreate& factory, const TBuildPlace& place, long parameter, long id);
    static GFXSliderLinearText* BuildFader2(GCreate& factory, const TBuildPlace& place, long parameter, long id);
    static GFXSliderLinearText* BuildFader3(GCreate& factory, const TBuildPlace& place, long parameter, long id);
    static GFXSliderLinearText* BuildFader4(GCreate& factory, const TBuildPlace& place, long parameter, long id);
    static GFXSliderLinearText* BuildFader5(GCreate& factory, const TBuildPlace& place, long parameter, long id);
    // Vertical sliders 25 x height, the minimum at the bottom; label
    // centred below.
    static GFXSliderLinear* BuildVerticalSlider1(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                                 long labelId, long height);
    static GFXSliderLinear* BuildVerticalSlider2(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                                 long labelId, long height);
    // A value label alone, w x 12.
    static GTextControl* BuildValueLabel(GCreate& factory, const TBuildPlace& place, long parameter, long id,
                                         long width);

    // ---- Text fields and pop-up menus, with the factory's text attributes ----
    GTextControl* CreateLabel(long id, long parameter, long x, long y, long w, long h, bool editable);
    GTextControl* CreateLabel2(long id, long parameter, long x, long y, long w, long h);
    // Shows the parameter; a display without one stays disabled.
    GTextControl* CreateValueDisplay(long id, long parameter, long x, long y, long w, long h);
    GTextControl* CreateImageLabel(long id, long parameter, long x, long y, long w, long h, long tx, long ty, long tw,
                                   long th, const char* image, long imageOption, bool editable);
    GTextControl* CreateImageTextField(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                       long tw, long th, const char* image, long imageOption);
    // Not registered, not bound: shows the text as its value text.
    GTextControl* CreateText(long id, long x, long y, long w, long h, const char* text);
    GTextDisplay* CreateImageTextDisplay(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                         long tw, long th, const char* image, long imageOption);
    GTextDisplay* CreateImageTextDisplay(long id, long parameter, long x, long y, long w, long h);
    // A plain toggle button.
    GButton* CreatePlainButton(long id, long parameter, long x, long y, long w, long h);
    // A grid of cells, columns x rows of the cell size; registered, never
    // bound (its cells are added by the editor).
    // A plain view whose sender the shell hears (when there is a shell);
    // not registered.
    GSenderView* CreateSenderView(long id, long x, long y, long w, long h);
    // An editor's root of that frame with id 0, bound to the host when one
    // is given; the caller owns it.
    static std::unique_ptr<GBaseView> CreateRootView(long x, long y, long w, long h,
                                                     platform::appkit::ToolkitHost* host);
    // A registered two-value control (-1..127) standing for the parent's
    // views viewId1 and viewId2, its values tagged with their parameters;
    // only the shell hears it.
    GLinkedValueControl* CreateLinkedValueControl(long id, long viewId1, long viewId2, long x, long y, long w,
                                                  long h);
    // A two-thumb range control on the five points; with image0 the three
    // images and the two thumb offsets are set. Parameter 1 drives value 0,
    // parameter 2 value 1.
    struct TRangeImages {
        const char* image0 = nullptr;
        const char* image1 = nullptr;
        const char* image2 = nullptr;
    };
    struct TRangeGeometry {
        GGeoPoint<float> top0, bottom0, top1, bottom1, reference;
        GGeoPoint<float> thumbOffset0, thumbOffset1;
    };
    GSliderRange2* CreateRangeControl(long id, long parameter1, long parameter2, long x, long y, long w, long h,
                                      const TRangeImages& images, const TRangeGeometry& geometry);
    GEditMatrix* CreateEditMatrix(long id, long x, long y, long cellWidth, long cellHeight, long columns, long rows);
    // A plain view; not registered.
    GView* CreateView(long id, long x, long y, long w, long h);
    GPopUpMenu* CreateEditField(long id, long parameter, long x, long y, long w, long h, long tx, long ty, long tw,
                                long th, long menuX, long menuY, const char* image, long imageOption);
    // Drawn by its image alone; all its values enabled.
    GImagePopUpMenu* CreateImagePopUpMenu(long id, long parameter, long x, long y, long w, long h, long tx, long ty,
                                          long tw, long th, long menuX, long menuY, const char* image);
    GPopUpMenu* CreateEditField2(long id, long parameter, long x, long y, long w, long h);
    GPopUpMenu* CreatePopUpField(long id, long parameter, long x, long y, long w, long h, long tx, long ty, long tw,
                                 long th, long menuX, long menuY);

private:
    GListener* BindingListener() const;
    void BindValues(GControl* control, std::initializer_list<long> parameters);
    GTextControl* MakeTextControl(long id, long x, long y, long w, long h, bool editable);
    GPopUpMenu* MakePopUp(long id, long x, long y, long w, long h, long tx, long ty, long tw, long th, long menuX,
                          long menuY, const char* image, long imageOption);
    // The control table must exist before anything is registered.
    void CheckControlTable() const;
    void RegisterAndBind(GControl* control, long id, long parameter);
    void RegisterAndBind2(GControl* control, long id, long parameter);
    GTextButton* MakeTextButton(long id, long x, long y, long w, long h, long tx, long ty, long tw, long th,
                                long mode, const GRP<GSlideActivation>& slide);
    GRemoteButton* MakeLinkedControl(long id, long targetId, long value, long valueId, long x, long y, long w,
                                     long h, long mode, const GRP<GSlideActivation>& slide);

    CEditorShellBasis* shell_;
    GView* parent_;
    bool bindToShell_ = true;
    bool toolTip_;
    bool toolTipFollowsMouse_;
};

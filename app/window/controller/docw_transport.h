#pragma once
// What the window's play and stop buttons mean, and which toolbar items
// are enabled: rules kept apart from the widgets so that they can be
// checked on their own.

#include <functional>
#include <string>

// The part of the player the buttons drive.
class SvDocwTransport {
 public:
  virtual ~SvDocwTransport() = default;
  virtual bool isPlaying() const = 0;
  virtual void doPlayStart() = 0;
  virtual void doPlayStop() = 0;
  virtual void doDiscStart() = 0;
  virtual void doJumpToLastPlayStart() = 0;
};

// The play button: starts when stopped; while playing it restarts from
// where play last started. Answers the button's state afterwards (on).
bool SvDocw_PlayButton(SvDocwTransport& transport);
// The stop button: stops; pressed again while stopped it moves the cursor
// to the disc start.
void SvDocw_StopButton(SvDocwTransport& transport);
// Space and the plug-in windows' toggle key.
void SvDocw_PlayToggle(SvDocwTransport& transport);

// A toolbar item by its identifier: the customize item always, the
// document's items when their command (asked with validate = true) is
// possible, anything else never. `command` gets the command's name, e.g.
// "docCommand_burnDisc".
bool SvDocw_ValidateToolbarItem(const std::string& identifier,
                                const std::function<bool(const std::string& command)>& command);

// The document command a toolbar action performs; empty for the actions
// that do nothing ("toolbarItem_saveDoc:").
std::string SvDocw_CommandOfToolbarAction(const std::string& action);

#pragma once
// The engine silences every non-finite sample (NaN, infinity) a plug-in
// leaves in its outputs and counts them per plug-in. The watch of a run
// (playback or bounce) of one document reads those counts on the main
// thread and tells the user once per run, in the document window's alert,
// which of the document's plug-ins produced them. Main thread only.

#include <string>
#include <vector>

class SvDocData;

class SvBadSampleWatch {
 public:
  // A run of the document starts: what earlier runs left is dropped, and the
  // alert may be shown again.
  void beginRun(const SvDocData& docData);
  // Takes the counts; when a plug-in produced non-finite samples and this run
  // has not shown the alert yet, shows it in front of the document's window.
  // Answers whether it did so now.
  bool check(const SvDocData& docData);

 private:
  bool m_told = false;
};

// The plug-ins of the document's live chains (the mix chain and the
// regions') that produced non-finite samples since the last call, as the
// alert names them: "name" (owner), in chain order; each count starts again.
std::vector<std::string> SvBadSamples_TakeProducers(const SvDocData& docData);

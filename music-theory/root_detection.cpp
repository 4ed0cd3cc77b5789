// Finding a chord's root: weighted scoring of every pitch class with a few
// fixed exceptions, or the trained recogniser; then the root's spelling with
// the fewest accidentals.

#include "music-theory/chord.h"
#include "music-theory/chord_network.h"
#include "music-theory/key.h"

int CChord::GetRootScore(const CNote& candidate) const
{
    RecomputeIntervals();
    const CIntvlSet& s = intervals_;
    const int p = candidate.GetPitch() % 12;
    const int lowest = GetLowestNote().GetPitch() % 12;
    // Shapes whose root the weights below get wrong.
    if (s.IsExactly({0, 6, 11}) && p == lowest + 2)
        return 33;
    if (s.IsExactly({0, 4, 9, 10}) && p == lowest)
        return 45;
    if (s.IsExactly({0, 2, 6, 11}) && p == lowest + 2)
        return 45;
    if (s.IsExactly({0, 3, 6, 10}) && p == lowest)
        return 48;
    if (notes_.size() == 3 && s.IsExactly({0, 7}) && p == lowest)
        return 5;

    static const int kFew[12] = {3, 0, 0, 2, 2, 0, 0, 1, 0, 0, 2, 2};
    static const int kThree[12] = {18, 0, 2, 12, 12, 2, 2, 14, 1, 2, 5, 5};
    static const int kSome[12] = {18, 0, 3, 12, 12, 3, 3, 14, 0, 3, 3, 3};
    static const int kMany[12] = {18, 8, 8, 12, 12, 6, 5, 14, 4, 4, 10, 10};
    const int count = static_cast<int>(s.size());
    const int* weights = count <= 2 ? kFew : count == 3 ? kThree : count <= 6 ? kSome : kMany;
    int score = 0;
    for (int i = 0; i < count; ++i) {
        const int j = NormalisedPitchClass(PitchClassOfInterval(i) - p);
        score += weights[j] * ((count >= 7 && i < 3) ? 4 : 1);
    }
    return score;
}

void CChord::FindRoot(int method)
{
    if (notes_.empty()) {
        SetUndefinedRoot();
        return;
    }
    const int lowest = GetLowestNote().GetPitch() % 12;
    CNote best(0, kNatural);
    if (method == 1) {
        SetRootFixed(GetLowestNote());
        RecomputeIntervals();
        CNeuralNet& network = ChordNetwork();
        std::vector<float> inputs(network.GetInputCount());
        for (size_t i = 0; i < inputs.size(); ++i)
            inputs[i] = intervals_.Contains(static_cast<int>(i)) ? 1.0f : 0.0f;
        network.Recall(inputs);
        best = CNote((lowest + network.GetWinner()) % 12, kNatural);
    } else {
        int bestScore = 0;
        for (int pc = 0; pc < 12; ++pc) {
            const CNote candidate(pc, kNatural);
            const int score = GetRootScore(candidate);
            if (score > bestScore) {
                best = candidate;
            } else if (score == bestScore) {
                const bool bestIsTone = HasPitchClass(best.GetPitch() % 12);
                const bool candidateIsTone = HasPitchClass(pc);
                if (!bestIsTone && candidateIsTone)
                    best = candidate;
                else if (bestIsTone == candidateIsTone
                         && FoldedDistance(candidate, GetLowestNote()) < FoldedDistance(best, GetLowestNote()))
                    best = candidate;
            }
            if (score > bestScore)
                bestScore = score;
        }
    }
    SetRootFixed(best);
    ChooseRootSpelling();
    RespellNotesToKey();
}

void CChord::ChooseRootSpelling()
{
    root_.NormaliseSpelling();
    const CNote original = root_;
    auto signatureSize = [this](const CNote& root) {
        SetRootFixed(root);
        const int n = GetSignature();
        return n < 0 ? -n : n;
    };
    CNote flatter = original;
    flatter.RespellFlatter();
    CNote sharper = original;
    sharper.RespellSharper();
    const int a = signatureSize(original);
    const int b = signatureSize(flatter);
    const int c = signatureSize(sharper);
    SetRootFixed(original);
    if (b < a) {
        if (c >= b)
            root_.RespellFlatter();
        else
            root_.RespellSharper();
    } else if (c < a) {
        root_.RespellSharper();
    }
}

void CChord::RespellNotesToKey(bool* changed)
{
    const CKey key = KeyOfChord(*this);
    CMySet<CNote> respelled;
    for (CNote note : notes_) {
        note.ApplyKeySpelling(key);
        note.NormaliseSpelling();
        respelled.insert(note);
    }
    notes_ = respelled;
    intervalsDirty_ = true;
    if (changed)
        *changed = false;
}

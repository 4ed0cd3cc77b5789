#include "dsp/surround_panner.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;

}  // namespace

CSurroundPanner::CSurroundPanner(const float* angles, float* gains, long speakers, bool angularLaw,
                                 bool full)
    : fullLevel(full), defaultGains_(gains), speakerCount_(std::clamp(speakers, 0L, 32L)), angularLaw_(angularLaw) {
    angles_.assign(speakerCount_, 0.0f);
    if (angles) std::copy_n(angles, speakerCount_, angles_.begin());
    active_.assign(speakerCount_, 0);
    for (long i = 0; i < speakerCount_; ++i) {
        if (angles_[i] > 360.0f) lfeIndex_ = i;
        if (std::isfinite(angles_[i]) && long(angles_[i]) == 0) centreIndex_ = i;
    }
    SetActiveSpeakers(speakerCount_ >= 32 ? 0xFFFFFFFFul : (1ul << speakerCount_) - 1);
    changeFlags = 0;
}

CSurroundPanner::~CSurroundPanner() = default;

bool CSurroundPanner::SetActiveSpeakers(unsigned long mask) {
    table_.clear();
    for (long i = 0; i < speakerCount_; ++i) {
        active_[i] = (mask >> i) & 1u;
        if (!active_[i] || i == lfeIndex_) continue;
        const float a = angles_[i];
        table_.push_back({i, a, std::sin(a * kDegreesToRadians), std::cos(a * kDegreesToRadians), -1});
    }
    for (std::size_t j = 0; j < table_.size(); ++j) {
        for (std::size_t l = j + 1; l < table_.size(); ++l) {
            if (table_[j].angle > table_[l].angle) std::swap(table_[j], table_[l]);
        }
    }
    for (std::size_t k = 0; k < table_.size(); ++k) {
        const long c = long(table_[k].angle);
        if (c < -179 || c > -1) continue;
        for (std::size_t l = k + 1; l < table_.size(); ++l) {
            if (long(table_[l].angle) == -c) table_[k].partner = long(l);
        }
    }
    changeFlags |= kGainsChanged | kWidthsChanged;
    return true;
}

bool CSurroundPanner::SetSpeakerActive(long index, bool on) {
    unsigned long mask = 0;
    for (long i = 0; i < speakerCount_; ++i) {
        const bool active = i == index ? on : active_[i] != 0;
        if (active) mask |= 1ul << i;
    }
    return SetActiveSpeakers(mask);
}

bool CSurroundPanner::SetCenterActive(bool on) {
    if (centreIndex_ < 0 || centreIndex_ >= speakerCount_) return false;
    SetSpeakerActive(centreIndex_, on);
    return true;
}

void CSurroundPanner::SetRadius(float radius) {
    radius_ = radius;
    changeFlags |= kGainsChanged | kWidthsChanged;
}

void CSurroundPanner::CentreAndLfe(float g, float* gains) const {
    if (centreIndex_ >= 0 && centreIndex_ < speakerCount_) gains[centreIndex_] *= centreLevel;
    if (lfeIndex_ >= 0) gains[lfeIndex_] = g * lfeLevel;
}

void CSurroundPanner::VectorGains(float g, float* gains) const {
    const double pan = double(panAngle * kDegreesToRadians);
    const float y = float(radius_ * std::sin(pan));
    const float x = float(depthScale * radius_ * std::cos(pan));
    const float f = std::sqrt(x * x + y * y);
    const float a = float(std::atan2(double(y), double(x)) * 57.295780181884766);
    const long count = long(table_.size());
    for (long j = 0; j < count; ++j) {
        const Speaker& sp = table_[j];
        const float h = sp.angle;
        float m;
        if (count == 1) {
            m = std::fabs(h - a) / 180.0f;
            if (m > 1.0f) m = 2.0f - m;
        } else {
            const float p = table_[(j + count - 1) % count].angle;
            const float n = table_[(j + 1) % count].angle;
            float pp, hh, aa, nn;
            if (count == 2) {
                float d = std::fabs(p - h);
                if (d > 180.0f) d = 360.0f - d;
                pp = h - d;
                nn = h + d;
                hh = h;
                aa = a;
            } else {
                pp = p > n ? p - 360.0f : p;
                hh = h > n ? h - 360.0f : h;
                aa = a > n ? a - 360.0f : a;
                nn = n;
            }
            if (pp <= aa && aa < hh) {
                m = (hh - aa) / (hh - pp);
            } else if (hh <= aa && aa < nn) {
                m = (aa - hh) / (nn - hh);
            } else {
                m = 1.0f;
            }
        }
        const float dist = std::sqrt((y - sp.lateral) * (y - sp.lateral) + (x - sp.frontBack) * (x - sp.frontBack));
        const float t = float(std::pow(2.0f, 1.0f - 0.5f * dist) * 0.7071067811865475);
        gains[sp.index] = t * (1.0f - std::clamp(m, 0.0f, 1.0f) * f);
    }
    for (const Speaker& sp : table_) gains[sp.index] *= g;
}

void CSurroundPanner::ApplyWidths(float* gains) const {
    for (const Speaker& sp : table_) {
        if (sp.partner < 0) continue;
        const Speaker& q = table_[sp.partner];
        const float w = ((frontWidth - rearWidth) * 0.5f * (sp.frontBack + 1.0f) + rearWidth) * 0.5f + 0.5f;
        const float A = gains[sp.index], B = gains[q.index];
        gains[sp.index] = w * A + (1.0f - w) * B;
        gains[q.index] = w * B + (1.0f - w) * A;
    }
}

bool CSurroundPanner::CalculateGains(float level, float* gains) {
    if (changeFlags == 0) return false;
    if (level == 0.0f) level = defaultLevel_;
    if (!gains) gains = defaultGains_;
    if (!gains) return false;  // nowhere to write
    const float g = level * (fullLevel ? 1.0f : 0.70710677f);
    if (angularLaw_) {
        if (!(changeFlags & kGainsChanged)) return false;
        std::fill_n(gains, speakerCount_, 0.0f);
        const double scale = double(g) * std::sqrt(1.0 + double(radius_));
        for (const Speaker& sp : table_) {
            float e = panAngle - sp.angle;
            if (std::isfinite(e)) {
                e = std::fmod(e + 180.0f, 360.0f);
                if (e < 0.0f) e += 360.0f;
                e -= 180.0f;
            }
            gains[sp.index] = float((1.0f - std::fabs(e / 180.0f) * radius_) * scale);
        }
        CentreAndLfe(g, gains);
        changeFlags = 0;
        return true;
    }
    if (changeFlags & kGainsChanged) {
        std::fill_n(gains, speakerCount_, 0.0f);
        VectorGains(g, gains);
        CentreAndLfe(g, gains);
    }
    if (changeFlags & kWidthsChanged) ApplyWidths(gains);
    changeFlags = 0;
    return true;
}

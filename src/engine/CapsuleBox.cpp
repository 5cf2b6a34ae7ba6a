#include "engine/detail/CapsuleBox.h"

#include <algorithm>
#include <cmath>

namespace Engine::detail {

namespace {

// A core closer to the box than this counts as touching it: the separating axes decide.
constexpr float CORE_TOUCH = 1e-5f;
// Contact points closer than this along the core are one.
constexpr float SAME_POINT = 1e-3f;
// Ends of the core whose depths differ by less than this are level.
constexpr float LEVEL = 1e-4f;

struct P {
  float v[3];
  float operator[](int i) const { return v[i]; }
  float& operator[](int i) { return v[i]; }
};

P Of(Vector3 p) { return {{p.x, p.y, p.z}}; }
Vector3 To(const P& p) { return {p[0], p[1], p[2]}; }
P At(const P& a, const P& v, float t) { return {{a[0] + v[0] * t, a[1] + v[1] * t, a[2] + v[2] * t}}; }
float Dot(const P& a, const P& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

float SquaredOutside(const P& p, const P& half) {
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    const float out = std::max(0.0f, std::fabs(p[i]) - half[i]);
    sum += out * out;
  }
  return sum;
}

// The core's parameter nearest the box. The squared distance is convex in it and quadratic between
// the parameters where a coordinate crosses a face plane: each piece is minimised in closed form.
struct Nearest {
  float t = 0, squared = INFINITY;
  float lo = 0, hi = 0;  // the piece it lies in
  bool flat = false;     // the distance is the same all over that piece
};

Nearest NearestOnCore(const P& a, const P& v, const P& half) {
  float cuts[8] = {0};
  int count = 1;
  for (int i = 0; i < 3; ++i) {
    if (v[i] == 0) continue;
    for (const float face : {-half[i], half[i]}) {
      const float t = (face - a[i]) / v[i];
      if (t > 0 && t < 1) {
        int j = count++;
        for (; j > 1 && cuts[j - 1] > t; --j) cuts[j] = cuts[j - 1];
        cuts[j] = t;
      }
    }
  }
  cuts[count++] = 1;
  Nearest best;
  for (int k = 0; k + 1 < count; ++k) {
    const float lo = cuts[k], hi = cuts[k + 1];
    if (!(hi > lo)) continue;
    const P mid = At(a, v, (lo + hi) * 0.5f);
    // Over the piece, each coordinate stays below, within or above its slab.
    float quadratic = 0, linear = 0;
    for (int i = 0; i < 3; ++i) {
      if (std::fabs(mid[i]) <= half[i]) continue;
      const float face = mid[i] > 0 ? half[i] : -half[i];
      quadratic += v[i] * v[i];
      linear += v[i] * (a[i] - face);
    }
    const float t = quadratic > 0 ? std::clamp(-linear / quadratic, lo, hi) : lo;
    const float squared = SquaredOutside(At(a, v, t), half);
    const bool flat = quadratic == 0;
    // A level piece that starts where the last one's minimum ended holds the capsule at both ends.
    if (squared < best.squared || (squared == best.squared && flat && !best.flat)) best = {t, squared, lo, hi, flat};
  }
  return best;
}

int Add(CapsuleBoxContact out[], int count, const CapsuleBoxContact& contact, float maxDistance) {
  if (!(contact.distance < maxDistance) || count == MAX_CAPSULE_BOX_CONTACTS) return count;
  out[count] = contact;
  return count + 1;
}

// The core stays off the box: the contacts join core points to their nearest points on the box.
int Separate(const P& a, const P& v, float radius, const P& half, float maxDistance, const Nearest& nearest,
             CapsuleBoxContact out[]) {
  const float length = std::sqrt(Dot(v, v));
  float params[4];
  int candidates = 0;
  params[candidates++] = nearest.flat ? nearest.lo : nearest.t;
  if (nearest.flat) params[candidates++] = nearest.hi;
  // The core's ends hold a capsule lying along a face level.
  params[candidates++] = 0;
  params[candidates++] = 1;
  int count = 0;
  float used[4];
  int usedCount = 0;
  for (int c = 0; c < candidates; ++c) {
    const float t = params[c];
    bool seen = false;
    for (int u = 0; u < usedCount; ++u) seen = seen || std::fabs(used[u] - t) * length < SAME_POINT;
    if (seen) continue;
    used[usedCount++] = t;
    const P p = At(a, v, t);
    P q;
    for (int i = 0; i < 3; ++i) q[i] = std::clamp(p[i], -half[i], half[i]);
    const P d{{p[0] - q[0], p[1] - q[1], p[2] - q[2]}};
    const float gap = std::sqrt(Dot(d, d));
    if (!(gap > 0)) continue;
    count = Add(out, count, {To(q), Vector3(d[0] / gap, d[1] / gap, d[2] / gap), gap - radius}, maxDistance);
  }
  return count;
}

// The core meets the box: the axis of least overlap among the box's face normals and the core
// crossed with its edges (exact for a segment and a box) gives the way out.
int Overlap(const P& a, const P& v, float radius, const P& half, CapsuleBoxContact out[]) {
  const float length = std::sqrt(Dot(v, v));
  const P c = At(a, v, 0.5f);
  P u{{0, 0, 0}};
  if (length > 0) u = {{v[0] / length, v[1] / length, v[2] / length}};
  float best = INFINITY;
  P axis{{0, 1, 0}};
  int edge = -1;  // the box edge direction for a crossed axis, or -1 for a face
  for (int k = 0; k < 6; ++k) {
    P l{{0, 0, 0}};
    if (k < 3) {
      l[k] = 1;
    } else {
      const int i = k - 3;
      P e{{0, 0, 0}};
      e[i] = 1;
      l = {{u[1] * e[2] - u[2] * e[1], u[2] * e[0] - u[0] * e[2], u[0] * e[1] - u[1] * e[0]}};
      const float n = std::sqrt(Dot(l, l));
      if (n < 1e-3f) continue;  // the core runs along that edge: a face axis covers it
      for (int j = 0; j < 3; ++j) l[j] /= n;
    }
    const float box = half[0] * std::fabs(l[0]) + half[1] * std::fabs(l[1]) + half[2] * std::fabs(l[2]);
    const float core = std::fabs(Dot(u, l)) * length * 0.5f;
    const float centre = Dot(c, l);
    const float overlap = box + core - std::fabs(centre);
    if (overlap < best) {
      best = overlap;
      for (int j = 0; j < 3; ++j) axis[j] = centre < 0 ? -l[j] : l[j];
      edge = k < 3 ? -1 : k - 3;
    }
  }
  const P& n = axis;
  const float support = half[0] * std::fabs(n[0]) + half[1] * std::fabs(n[1]) + half[2] * std::fabs(n[2]);
  auto contact = [&](const P& p, const P& onBox) {
    return CapsuleBoxContact{To(onBox), To(n), Dot(p, n) - radius - support};
  };
  int count = 0;
  if (edge >= 0) {
    // The core crosses the box's edge that lies furthest out along the axis: the closest points
    // of the two lines.
    P e0{{0, 0, 0}}, e{{0, 0, 0}};
    for (int j = 0; j < 3; ++j) e0[j] = j == edge ? 0 : (n[j] < 0 ? -half[j] : half[j]);
    e[edge] = 1;
    const P w{{a[0] - e0[0], a[1] - e0[1], a[2] - e0[2]}};
    const float vv = Dot(v, v), ve = v[edge], vw = Dot(v, w), ew = w[edge];
    const float denominator = vv - ve * ve;
    float s = denominator > 0 ? std::clamp((ve * ew - vw) / denominator, 0.0f, 1.0f) : 0.5f;
    const P p = At(a, v, s);
    const float along = std::clamp(p[edge], -half[edge], half[edge]);
    P q = e0;
    q[edge] = along;
    out[count++] = contact(p, q);
    return count;
  }
  // Through a face: the part of the core over that face, at its deeper end, or both ends if level.
  const int face = n[0] != 0 ? 0 : n[1] != 0 ? 1 : 2;
  float lo = 0, hi = 1;
  for (int j = 0; j < 3; ++j) {
    if (j == face) continue;
    if (v[j] == 0) continue;
    float t1 = (-half[j] - a[j]) / v[j], t2 = (half[j] - a[j]) / v[j];
    if (t1 > t2) std::swap(t1, t2);
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
  }
  if (hi < lo) lo = hi = std::clamp(0.5f * (lo + hi), 0.0f, 1.0f);
  const P pl = At(a, v, lo), ph = At(a, v, hi);
  const float dl = Dot(pl, n), dh = Dot(ph, n);
  auto onFace = [&](const P& p) {
    P q = p;
    q[face] = n[face] > 0 ? half[face] : -half[face];
    for (int j = 0; j < 3; ++j) q[j] = std::clamp(q[j], -half[j], half[j]);
    return q;
  };
  if (dl <= dh + LEVEL) out[count++] = contact(pl, onFace(pl));
  if (dh <= dl + LEVEL && (hi - lo) * length >= SAME_POINT) out[count++] = contact(ph, onFace(ph));
  if (count == 2 && out[1].distance < out[0].distance) std::swap(out[0], out[1]);
  return count;
}

}  // namespace

int CapsuleBoxContacts(Vector3 a, Vector3 b, float radius, Vector3 half, float maxDistance,
                       CapsuleBoxContact out[MAX_CAPSULE_BOX_CONTACTS]) {
  const P pa = Of(a), pv = Of(b - a), ph = Of(half);
  const Nearest nearest = NearestOnCore(pa, pv, ph);
  if (nearest.squared > CORE_TOUCH * CORE_TOUCH) {
    const int count = Separate(pa, pv, radius, ph, maxDistance, nearest, out);
    // The deepest first; level ones in the order found.
    for (int i = 1; i < count; ++i)
      for (int j = i; j > 0 && out[j].distance < out[j - 1].distance; --j) std::swap(out[j], out[j - 1]);
    return count;
  }
  return Overlap(pa, pv, radius, ph, out);
}

}  // namespace Engine::detail

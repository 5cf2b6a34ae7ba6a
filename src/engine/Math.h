/*
 * Supplies small value types with public fields, whose operators mostly build new values. Euler
 * chains three AngleAxis turns with the quaternion product, and the quaternion-vector product
 * applies the result to a point; eulerAngles goes the other way. The rotation code expects unit
 * quaternions and does not normalise them. The == operators compare floats exactly, so computed
 * values are better compared with Approximately.
 */
#pragma once
// Plain vector and rotation types for transforms, and the 2-D vector and rectangle of UI layout.
#include <cmath>

namespace Engine {

// Float equality within a relative tolerance (with a floor near zero), as the engine compares floats.
inline bool Approximately(float a, float b) {
  const float scale = std::fmax(std::fabs(a), std::fabs(b));
  // The floor, about 9.5e-7, takes over once both values are below roughly 0.95 in size. For 1000
  // and 1000.0005 the tolerance is about 0.001, so they count as equal. Two equal infinities do
  // not, as their difference is NaN.
  return std::fabs(b - a) < std::fmax(1e-6f * scale, 1.1920929e-7f * 8);
}

struct Vector2 {
  float x = 0, y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return a * s; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  friend constexpr bool operator==(Vector2, Vector2) = default;
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Index 0 is x; any other index gives y, with no range check.
  constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
  float& operator[](int axis) { return axis == 0 ? x : y; }

  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  float magnitude() const { return std::sqrt(x * x + y * y); }

  static constexpr Vector2 zero() { return {}; }
  static constexpr Vector2 one() { return {1, 1}; }
};

// An axis-aligned rectangle: position of the lower-left corner and size.
struct Rect {
  // The size is stored rather than the upper corner, so changing x moves the right edge too. With
  // a negative width xMax falls below xMin, and Contains is false for every point.
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float width_, float height_) : x(x_), y(y_), width(width_), height(height_) {}

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }
  // Lower edges in, upper edges out, so touching rectangles never both contain a point.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

struct Vector3 {
  float x = 0, y = 0, z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }

  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order of the arguments sets the sign: Cross(right, up) is forward, while Cross(up, right)
  // is minus forward.
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  float magnitude() const { return std::sqrt(Dot(*this, *this)); }

  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

  static constexpr Vector3 zero() { return {}; }
  static constexpr Vector3 one() { return {1, 1, 1}; }
  static constexpr Vector3 up() { return {0, 1, 0}; }
  static constexpr Vector3 forward() { return {0, 0, 1}; }
  static constexpr Vector3 right() { return {1, 0, 0}; }
};

struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  static constexpr Quaternion identity() { return {}; }

  // Rotation of `degrees` around a unit `axis`.
  static Quaternion AngleAxis(float degrees, Vector3 axis) {
    // A quaternion holds the half angle, hence 360 and not 180. For 90 degrees half is about
    // 0.785, and both s and w come out near 0.7071.
    const float half = degrees * 3.14159265358979f / 360.0f;
    const float s = std::sin(half);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  }
  // Euler angles in degrees, applied about z, then x, then y.
  static Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first on a vector, so z stands last; reordering the factors
    // changes the rotation.
    return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) * AngleAxis(z, Vector3::forward());
  }
  static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // The angles Euler takes, each read back in [0, 360). At a pitch of +-90 degrees the roll reads 0
  // and the yaw carries the whole turn about the vertical axis.
  Vector3 eulerAngles() const {
    constexpr float toDegrees = 180.0f / 3.14159265358979f;
    // This entry of the rotation matrix equals minus the sine of the pitch. For a pure pitch of 30
    // degrees x is 0.2588 and w 0.9659, giving -0.5, and asin of 0.5 returns the 30 degrees.
    const float m12 = 2 * (y * z - w * x);
    const float sinPitch = std::fmax(-1.0f, std::fmin(1.0f, -m12));
    float pitch, yaw, roll;
    // Both arguments of each atan2 below carry the cosine of the pitch as a factor. Past about
    // 89.9 degrees they are so near zero that rounding would decide the angles, so the other
    // branch takes over.
    if (std::fabs(sinPitch) < 0.999999f) {
      pitch = std::asin(sinPitch);
      yaw = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y));
      roll = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z));
    } else {
      pitch = std::copysign(3.14159265358979f / 2, sinPitch);
      // Yaw and roll turn about the same line here, so only their combination can be recovered.
      // Pitch 90 with yaw 30 and roll 10 reads back as yaw 20 and roll 0, which is the same
      // rotation.
      yaw = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z));
      roll = 0;
    }
    return {WrapDegrees(pitch * toDegrees), WrapDegrees(yaw * toDegrees), WrapDegrees(roll * toDegrees)};
  }
  // An angle in degrees brought into [0, 360).
  static float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -30 stays -30 and the next line makes it 330.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0) wrapped += 360.0f;
    // A tiny negative angle such as -1e-6 rounds to exactly 360 when 360 is added; this keeps the
    // upper bound exclusive.
    return wrapped >= 360.0f ? 0.0f : wrapped;
  }
  constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions

  // The product a * b turns by b first and then by a.
  friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
    const Vector3 u{q.x, q.y, q.z};
    // Gives the same result as q * v * inverse(q) for a unit q, with less arithmetic. For 90
    // degrees about up and v = forward, t is (1.414, 0, 0), t * w is (1, 0, 0) and the last cross
    // product is (0, 0, -1), so the sum is right, (1, 0, 0).
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
  }
  // Compares components, so q and -q differ here although they are the same rotation.
  friend constexpr bool operator==(Quaternion, Quaternion) = default;
};

}  // namespace Engine

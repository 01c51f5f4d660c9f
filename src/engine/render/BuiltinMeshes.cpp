#include "engine/render/BuiltinMeshes.h"

#include <cmath>

namespace engine {
namespace {

constexpr int RoundSegments = 32;
constexpr int SphereRings = 16;
constexpr float Radius = 0.5f;

struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<uint16_t> indices;

    uint16_t Add(Vec3 position, Vec3 normal, Vec2 uv) {
        vertices.push_back({position, normal, uv});
        return static_cast<uint16_t>(vertices.size() - 1);
    }
    void Triangle(uint16_t a, uint16_t b, uint16_t c) { indices.insert(indices.end(), {a, b, c}); }
    std::shared_ptr<const Mesh> Finish(std::string name) {
        return std::make_shared<const Mesh>(std::move(name), std::move(vertices), std::move(indices));
    }
};

// One point of a profile turned about the y axis: its distance from the axis, its height, and the normal's
// outward and upward parts.
struct ProfilePoint {
    float radius, y, normalOut, normalUp;
};

// The surface swept by turning `profile` (ordered bottom to top) about the y axis. Angle 0 faces +z and the
// angle grows towards +x, so seen from outside each step goes right and each ring goes up: counter-clockwise.
void Revolve(Builder& b, const std::vector<ProfilePoint>& profile) {
    const auto first = static_cast<uint16_t>(b.vertices.size());
    const int rings = static_cast<int>(profile.size());
    for (int k = 0; k < rings; ++k) {
        const ProfilePoint& p = profile[static_cast<size_t>(k)];
        for (int j = 0; j <= RoundSegments; ++j) {
            float phi = 2 * Pi * static_cast<float>(j) / RoundSegments;
            float s = std::sin(phi), c = std::cos(phi);
            b.Add({p.radius * s, p.y, p.radius * c},
                  Vec3{p.normalOut * s, p.normalUp, p.normalOut * c}.Normalized(),
                  {static_cast<float>(j) / RoundSegments,
                   static_cast<float>(k) / static_cast<float>(rings - 1)});
        }
    }
    auto at = [&](int ring, int seg) {
        return static_cast<uint16_t>(first + ring * (RoundSegments + 1) + seg);
    };
    for (int k = 0; k + 1 < rings; ++k) {
        // A ring of radius zero is a pole: the triangle that would touch it twice has no area.
        bool lowerPole = profile[static_cast<size_t>(k)].radius == 0;
        bool upperPole = profile[static_cast<size_t>(k + 1)].radius == 0;
        for (int j = 0; j < RoundSegments; ++j) {
            if (!lowerPole) {
                b.Triangle(at(k, j), at(k, j + 1), at(k + 1, j + 1));
            }
            if (!upperPole) {
                b.Triangle(at(k, j), at(k + 1, j + 1), at(k + 1, j));
            }
        }
    }
}

// A flat round cap at height y facing up (+1) or down (-1).
void Cap(Builder& b, float y, float facing) {
    Vec3 normal{0, facing, 0};
    uint16_t centre = b.Add({0, y, 0}, normal, {0.5f, 0.5f});
    auto first = static_cast<uint16_t>(b.vertices.size());
    for (int j = 0; j <= RoundSegments; ++j) {
        float phi = 2 * Pi * static_cast<float>(j) / RoundSegments;
        float s = std::sin(phi), c = std::cos(phi);
        b.Add({Radius * s, y, Radius * c}, normal, {0.5f + s * 0.5f, 0.5f + c * 0.5f});
    }
    for (int j = 0; j < RoundSegments; ++j) {
        auto a = static_cast<uint16_t>(first + j), n = static_cast<uint16_t>(first + j + 1);
        if (facing > 0) {
            b.Triangle(centre, a, n);
        } else {
            b.Triangle(centre, n, a);
        }
    }
}

// Rings of a half sphere of radius 0.5 centred at height `centreY`, from latitude `fromDeg` to `toDeg`.
void AddSphereRings(std::vector<ProfilePoint>& profile, float centreY, float fromDeg, float toDeg,
                    int rings) {
    for (int k = 0; k <= rings; ++k) {
        float lat =
            (fromDeg + (toDeg - fromDeg) * static_cast<float>(k) / static_cast<float>(rings)) * Deg2Rad;
        float out = std::cos(lat), up = std::sin(lat);
        // The poles sit exactly on the axis, so the degenerate triangles there can be left out.
        profile.push_back({k == 0 && fromDeg == -90 ? 0 : (k == rings && toDeg == 90 ? 0 : Radius * out),
                           centreY + Radius * up, out, up});
    }
}

} // namespace

std::shared_ptr<const Mesh> MakeCube() {
    Builder b;
    const Vec3 normals[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (Vec3 n : normals) {
        // v is the face's up; u = v x n makes (u, v, n) right-handed, so u then v runs counter-clockwise.
        Vec3 v = n.y != 0 ? Vec3{0, 0, -n.y} : Vec3{0, 1, 0};
        Vec3 u = Vec3::Cross(v, n);
        Vec3 centre = n * 0.5f;
        auto i = b.Add(centre - u * 0.5f - v * 0.5f, n, {0, 0});
        b.Add(centre + u * 0.5f - v * 0.5f, n, {1, 0});
        b.Add(centre + u * 0.5f + v * 0.5f, n, {1, 1});
        b.Add(centre - u * 0.5f + v * 0.5f, n, {0, 1});
        b.Triangle(i, static_cast<uint16_t>(i + 1), static_cast<uint16_t>(i + 2));
        b.Triangle(i, static_cast<uint16_t>(i + 2), static_cast<uint16_t>(i + 3));
    }
    return b.Finish("Cube");
}

std::shared_ptr<const Mesh> MakeCylinder() {
    Builder b;
    Revolve(b, {{Radius, -1, 1, 0}, {Radius, 1, 1, 0}});
    Cap(b, 1, 1);
    Cap(b, -1, -1);
    return b.Finish("Cylinder");
}

std::shared_ptr<const Mesh> MakeCapsule() {
    Builder b;
    std::vector<ProfilePoint> profile;
    // Height 2 with radius 0.5 leaves a straight part from -0.5 to 0.5 between the two half spheres.
    AddSphereRings(profile, -0.5f, -90, 0, SphereRings / 2);
    AddSphereRings(profile, 0.5f, 0, 90, SphereRings / 2);
    Revolve(b, profile);
    return b.Finish("Capsule");
}

std::shared_ptr<const Mesh> MakeSphere() {
    Builder b;
    std::vector<ProfilePoint> profile;
    AddSphereRings(profile, 0, -90, 90, SphereRings);
    Revolve(b, profile);
    return b.Finish("Sphere");
}

std::shared_ptr<const Mesh> MakeQuad() {
    Builder b;
    Vec3 n{0, 0, 1};
    b.Add({-0.5f, -0.5f, 0}, n, {0, 0});
    b.Add({0.5f, -0.5f, 0}, n, {1, 0});
    b.Add({0.5f, 0.5f, 0}, n, {1, 1});
    b.Add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.Triangle(0, 1, 2);
    b.Triangle(0, 2, 3);
    return b.Finish("Quad");
}

std::shared_ptr<const Mesh> MakeDisc() {
    Builder b;
    Vec3 n{0, 0, 1};
    uint16_t centre = b.Add({0, 0, 0}, n, {0.5f, 0.5f});
    for (int j = 0; j <= RoundSegments; ++j) {
        float phi = 2 * Pi * static_cast<float>(j) / RoundSegments;
        float c = std::cos(phi), s = std::sin(phi);
        b.Add({Radius * c, Radius * s, 0}, n, {0.5f + c * 0.5f, 0.5f + s * 0.5f});
    }
    for (int j = 0; j < RoundSegments; ++j) {
        b.Triangle(centre, static_cast<uint16_t>(centre + 1 + j), static_cast<uint16_t>(centre + 2 + j));
    }
    return b.Finish("Disc");
}

} // namespace engine

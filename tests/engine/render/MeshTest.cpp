/*
 * Checks the geometry of the built-in meshes that other code asks for by name. One test measures
 * each shape against a table of sizes, the other walks the triangles of each one. The second test
 * takes the list of names from the mesh code itself, so a new shape is covered there at once,
 * while the table has to be extended by hand.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;

namespace {

struct Extent {
    // Starts inside out, so the first vertex replaces both ends; a mesh without vertices would
    // stay that way and fail the size checks.
    Vec3 min{1e9f, 1e9f, 1e9f}, max{-1e9f, -1e9f, -1e9f};
};

Extent Bounds(const Mesh& mesh) {
    Extent e;
    for (const MeshVertex& v : mesh.Vertices()) {
        e.min = {std::min(e.min.x, v.Position.x), std::min(e.min.y, v.Position.y),
                 std::min(e.min.z, v.Position.z)};
        e.max = {std::max(e.max.x, v.Position.x), std::max(e.max.y, v.Position.y),
                 std::max(e.max.z, v.Position.z)};
    }
    return e;
}

TEST(MeshTest, BuiltinShapesHaveTheirSizes) {
    struct Case {
        const char* name;
        Vec3 min, max;
    };
    // Cylinder and capsule are 2 high and 1 wide, the other solids are 1 in each direction, and
    // quad and disc are flat at z = 0.
    const Case cases[] = {
        {"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
        {"Disc", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::Builtin(c.name);
        ASSERT_TRUE(mesh) << c.name;
        Extent e = Bounds(*mesh);
        for (int axis = 0; axis < 3; ++axis) {
            const float* lo = &e.min.x;
            const float* hi = &e.max.x;
            EXPECT_NEAR(lo[axis], (&c.min.x)[axis], 1e-5f) << c.name << " axis " << axis;
            EXPECT_NEAR(hi[axis], (&c.max.x)[axis], 1e-5f) << c.name << " axis " << axis;
        }
        EXPECT_EQ(Mesh::Builtin(c.name), mesh) << "made once and shared";
    }
    // An unknown name gives null, not a fallback shape.
    EXPECT_EQ(Mesh::Builtin("Teapot"), nullptr);
    // Ties the table to the code: a seventh shape fails here until the count is changed.
    EXPECT_EQ(Mesh::BuiltinNames().size(), 6u);
}

// Back faces are culled, so a triangle wound the wrong way is a hole in the shape.
TEST(MeshTest, EveryTriangleFacesOutwardCounterClockwise) {
    for (const std::string& name : Mesh::BuiltinNames()) {
        auto mesh = Mesh::Builtin(name);
        const auto& v = mesh->Vertices();
        const auto& idx = mesh->Indices();
        // Checked first, so that reading i + 1 and i + 2 stays inside the index list.
        ASSERT_EQ(idx.size() % 3, 0u) << name;
        for (size_t i = 0; i < idx.size(); i += 3) {
            ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size()) << name;
            const MeshVertex &a = v[idx[i]], &b = v[idx[i + 1]], &c = v[idx[i + 2]];
            // Points to the side from which a, b, c run counter-clockwise: (0,0,0), (1,0,0),
            // (0,1,0) give (0,0,1). Its length is twice the area, so 0 means a collapsed triangle
            // with no direction to test.
            Vec3 face = Vec3::Cross(b.Position - a.Position, c.Position - a.Position);
            ASSERT_GT(face.Length(), 0.0f) << name << " triangle " << i / 3 << " has no area";
            // The sum of the corner normals stands for outward, even on curved shapes where the
            // three differ. A negative dot product means two corners are swapped.
            Vec3 normals = a.Normal + b.Normal + c.Normal;
            ASSERT_GT(Vec3::Dot(face, normals), 0.0f) << name << " triangle " << i / 3 << " is wound inward";
        }
        // Lighting takes a dot product with the normal, so a length other than 1 would make the
        // surface too bright or too dark.
        for (const MeshVertex& vertex : v) {
            ASSERT_NEAR(vertex.Normal.Length(), 1.0f, 1e-4f) << name;
        }
    }
}

} // namespace

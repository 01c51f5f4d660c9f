#pragma once
// Box-versus-box contacts for a game played in a plane. Internal to the physics module.
//
// Cut cubes move only in the x-y plane and turn only about z. For two such boxes (or a box and a still box,
// both turned about z alone) the contact is a 2D one: the overlap of two rectangles, with the depth range
// they share. Two contact points per touching pair then hold a box as firmly as Bullet's four, the solver has
// half the rows, and the 2D clip costs a fraction of the general 3D box test. Any other pair of boxes goes
// through Bullet's own box test.
//
// Made with a contact store (as the engine's scene does), a pair keeps its points there while the planar
// test can write them directly; it takes a manifold only the first time it needs one (the boxes turned out of
// the plane, a compound part, contact callbacks), moves its points into it, and goes back to the store once
// the manifold is empty again. Without a store (a bare Bullet world) every pair has its manifold from the
// start.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btPersistentManifold;

namespace engine {

class PlanarContactStore;

class PlanarBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    PlanarBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1);
    ~PlanarBoxAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* resultOut) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }
    void getAllContactManifolds(btManifoldArray& manifoldArray) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        PlanarContactStore* store = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    PlanarBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                       const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                       PlanarContactStore* store);
    bool StoresDirectly(const btCollisionObjectWrapper& body0, const btCollisionObjectWrapper& body1) const;
    // The pair's manifold, made on first use, with the points the store held for it.
    btPersistentManifold& Manifold();

    PlanarContactStore* _store = nullptr;
    // The pair's place in the store, or -1.
    int _slot = -1;
    btPersistentManifold* _manifold = nullptr;
    // The distance within which points are kept, as Bullet set it for the manifold.
    btScalar _breaking = 0;
    // Neither the manifold nor the store holds a point: only this algorithm adds points, so it needs no look.
    bool _empty = true;
};

} // namespace engine

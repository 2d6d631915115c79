// Camera: projection, view and world transforms with the values they were built from.
#pragma once

#include "engine/cbase.h"
#include "engine/emath.h"

class CCam : public CBase {
public:
    // handed 1: right-handed; any other value: left-handed.
    void SetLookAt(const Vector3& eye, const Vector3& target, const Vector3& up, int handed);
    void SetPerspective(float fov, float aspect, float zn, float zf, int handed);
    void SetViewMatrix(const Matrix& m) { view_ = m; }
    void SetProjMatrix(const Matrix& m) { proj_ = m; }
    void SetWorldMatrix(const Matrix& m) { world_ = m; }
    void GetViewMatrix(Matrix* out) const { *out = view_; }
    void GetProjMatrix(Matrix* out) const { *out = proj_; }
    void GetWorldMatrix(Matrix* out) const { *out = world_; }
    void GetEye(Vector3* out) const { *out = eye_; }
    void GetTarget(Vector3* out) const { *out = target_; }
    // Puts projection, view and world 0 on the device; out = world × view × projection.
    Matrix* Apply(Matrix* out);

protected:
    ~CCam() override;
    friend CCam* CreateCamera(C3D* device);

private:
    CCam();
    Matrix proj_, view_, world_;
    int32_t view_handed_ = 0;
    Vector3 eye_{0, 0, 0}, target_{0, 0, 0}, up_{0, 0, 0};
    int32_t proj_handed_ = 0;
    float fov_ = 0, aspect_ = 0, near_ = 0, far_ = 0;
};

CCam* CreateCamera(C3D* device);

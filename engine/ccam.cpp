/*
 * Rebuilds the view and projection matrices from camera values and touches Direct3D only in Apply,
 * so changes made through the setters stay in the object until then.
 */
#include "engine/ccam.h"

#include <cstdint>

#include "engine/c3d.h"
#include "engine/dlog.h"
#include "engine/dlog.h"
#include "engine/main_wnd.h"

CCam::CCam()
{
    proj_.SetIdentity();
    view_.SetIdentity();
    world_.SetIdentity();
}

CCam::~CCam() { LogPrintf("---- Release Camera (0x%08x)\n", LogAddr(this)); }

void CCam::SetLookAt(const Vector3& eye, const Vector3& target, const Vector3& up, int handed)
{
    Matrix::LookAt(&view_, handed, eye, target, up);
    eye_ = eye;
    target_ = target;
    up_ = up;
    view_handed_ = handed;
}

void CCam::SetPerspective(float fov, float aspect, float zn, float zf, int handed)
{
    Matrix::PerspectiveFov(&proj_, handed, fov, aspect, zn, zf);
    fov_ = fov;
    aspect_ = aspect;
    near_ = zn;
    far_ = zf;
    proj_handed_ = handed;
}

Matrix* CCam::Apply(Matrix* out)
{
    if (C3D* d = GetDevice()) {
        d->SetProjectionMatrix(proj_);
        d->SetViewMatrix(view_);
        d->SetWorldMatrix(0, world_);
    }
    // The product is computed even when there is no device, so the caller still gets its matrix.
    Matrix wv;
    world_.Multiply(&wv, view_);
    wv.Multiply(out, proj_);
    return out;
}

CCam* CreateCamera(C3D* device)
{
    // A null device is refused only in a GUI application; elsewhere the camera still serves for
    // matrix work.
    if (!device && IsGuiApp())
        return nullptr;
    CCam* cam = new CCam();
    cam->SetDevice(device);
    cam->AddRef();
    LogPrintf("---- Create Camera (0x%08x) [0x%08x]\n", LogAddr(cam), LogAddr(device));
    return cam;
}

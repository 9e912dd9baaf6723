// The resource kinds in their fixed registration order.
#include "app/WaveRes.h"
#include "res/3dAttr.h"
#include "res/3dGrannyModelRes.h"
#include "res/3dWorldRes.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/GndRes.h"
#include "res/ImfRes.h"
#include "res/PaletteRes.h"
#include "res/Res.h"
#include "res/RmaRes.h"
#include "res/RsmRes.h"
#include "res/RsxRes.h"
#include "res/SprRes.h"
#include "res/StrRes.h"

// Gives the resource manager one newly made object per file extension, paired with the folder
// string for that kind. The pictures bmp, tga and jpg share a class, yet each extension gets its
// own object. The kinds gat, gnd and rsw have an empty folder string, and the one for ebm starts
// by stepping up a level. No pointer is kept here, so nothing in this function frees the objects.
void RegisterResourceTypes(CResMgr& mgr) {
  mgr.RegisterType("act", "sprite\\", new CActRes());
  mgr.RegisterType("rma", "model\\", new CRmaRes());
  mgr.RegisterType("gat", "", new C3dAttr());
  mgr.RegisterType("bmp", "texture\\", new CBitmapRes());
  mgr.RegisterType("tga", "texture\\", new CBitmapRes());
  mgr.RegisterType("jpg", "texture\\", new CBitmapRes());
  mgr.RegisterType("ebm", "..\\_tmpEmblem\\", new CEmblemRes());
  mgr.RegisterType("str", "texture\\effect\\", new CStrRes());
  mgr.RegisterType("gnd", "", new CGndRes());
  mgr.RegisterType("imf", "imf\\", new CImfRes());
  mgr.RegisterType("rsm", "model\\", new CRsmRes());
  mgr.RegisterType("rsx", "model\\", new CRsxRes());
  mgr.RegisterType("gr2", "model\\3dmob\\", new C3dGrannyModelRes());
  mgr.RegisterType("pal", "palette\\", new CPaletteRes());
  mgr.RegisterType("spr", "sprite\\", new CSprRes());
  mgr.RegisterType("wav", "wav\\", new CWaveRes());
  mgr.RegisterType("rsw", "", new C3dWorldRes());
}

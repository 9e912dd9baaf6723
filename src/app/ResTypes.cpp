// The resource kinds in their fixed registration order.
#include "app/WaveRes.h"
#include "res/3dGrannyModelRes.h"
#include "res/ActRes.h"
#include "res/BitmapRes.h"
#include "res/EmblemRes.h"
#include "res/PaletteRes.h"
#include "res/Res.h"
#include "res/RmaRes.h"
#include "res/RsmRes.h"
#include "res/RsxRes.h"
#include "res/SprRes.h"

void RegisterResourceTypes(CResMgr& mgr) {
  mgr.RegisterType("act", "sprite\\", new CActRes());
  mgr.RegisterType("rma", "model\\", new CRmaRes());
  mgr.RegisterType("gat", "", nullptr);
  mgr.RegisterType("bmp", "texture\\", new CBitmapRes());
  mgr.RegisterType("tga", "texture\\", new CBitmapRes());
  mgr.RegisterType("jpg", "texture\\", new CBitmapRes());
  mgr.RegisterType("ebm", "..\\_tmpEmblem\\", new CEmblemRes());
  mgr.RegisterType("str", "texture\\effect\\", nullptr);
  mgr.RegisterType("gnd", "", nullptr);
  mgr.RegisterType("imf", "imf\\", nullptr);
  mgr.RegisterType("rsm", "model\\", new CRsmRes());
  mgr.RegisterType("rsx", "model\\", new CRsxRes());
  mgr.RegisterType("gr2", "model\\3dmob\\", new C3dGrannyModelRes());
  mgr.RegisterType("pal", "palette\\", new CPaletteRes());
  mgr.RegisterType("spr", "sprite\\", new CSprRes());
  mgr.RegisterType("wav", "wav\\", new CWaveRes());
  mgr.RegisterType("rsw", "", nullptr);
}

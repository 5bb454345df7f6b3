#pragma once
// Stand-ins of the graphics vendors' engine plug-ins, which are never on our
// machines: each is a plug-in of the plug-in manager, off until the project
// enables it ([Plugins] +EnabledPlugins=<Name> in the engine configuration)
// or a test mounts it (FScopedPluginMount). While mounted it has what the
// real plug-in shows the game: its console variables (a value of the engine
// configuration's [SystemSettings] applies at mount), its support classes
// under their /Script/ paths with static support functions, and its modular
// features. Support answers follow the RHI facts (adapter vendor and running
// back end) at the time of the question; support variables are set at mount.
//
//   DLSS              r.NGX.DLSS.*, /Script/DLSSBlueprint.DLSSLibrary
//   StreamlineDLSSG   r.Streamline.DLSSG.*, /Script/StreamlineDLSSGBlueprint.StreamlineLibraryDLSSG,
//                     swap-chain provider FStreamlineD3D12DXGISwapchainProvider
//   StreamlineReflex  t.Streamline.Reflex.*, /Script/StreamlineReflexBlueprint.StreamlineLibraryReflex,
//                     the MaxTickRateHandler and LatencyMarker features
//   NIS               r.NIS.*, /Script/NISBlueprint.NISLibrary
//   FSR               r.FidelityFX.FSR.*, r.FidelityFX.FI.*, swap-chain provider FSRSwapchainProvider
//                     (while r.FidelityFX.FI.OverrideSwapChainDX12, default 1, is on at mount)
//   XeSS              r.XeSS.*, r.XeFG.*, r.XeLL.*, swap-chain provider XeFGSwapchainProvider
//                     (while r.XeFG.OverrideSwapChain, default 0, is on at mount)
//   AntiLag2          r.AMD.AntiLag2

#include "CoreMinimal.h"

namespace NorvaVendorStandIns
{
/** The stand-in plug-ins' names. */
const TArray<FString>& GetPluginNames();

/**
 * How many frames the Streamline stand-in's card can generate between two
 * rendered ones (1 by default: a card that offers 2x only). Decides
 * IsDLSSGModeSupported.
 */
void SetMaxFramesToGenerate(int32 Frames);
int32 GetMaxFramesToGenerate();
} // namespace NorvaVendorStandIns

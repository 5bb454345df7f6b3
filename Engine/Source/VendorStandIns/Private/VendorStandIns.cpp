/*
 * A static registrar hands the plug-in manager one descriptor for each row of a table; registering
 * alone adds nothing the game can see. Mounting runs the row's function on an FMountedPieces kept
 * under the plug-in's name, which adds variables, classes and features to the engine and notes
 * each one, and unmounting works through those notes to take them back. The static support
 * functions ask the RHI at every call, but the support variables are computed once during the
 * mount, so the RHI facts must be in place before it. The generated-frame limit lives outside the
 * mounted pieces and keeps its value across mounts.
 */
#include "VendorStandIns.h"

#include "Features/IModularFeatures.h"
#include "HAL/IConsoleManager.h"
#include "IDXGISwapchainProvider.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Performance/LatencyMarkerModule.h"
#include "Performance/MaxTickRateHandlerModule.h"
#include "RHI.h"
#include "UObject/Package.h"
#include "VendorStandInLibraries.h"

#include <algorithm>
#include <memory>

// ---------------------------------------------------------------------------
// Machine facts as the plug-ins read them

namespace
{
bool RunsOn(std::initializer_list<ERHIInterfaceType> Types)
{
	// Read at each call and not cached, so an answer changes as soon as the reported back end
	// does.
	const ERHIInterfaceType Running = RHIGetInterfaceType();
	return std::find(Types.begin(), Types.end(), Running) != Types.end();
}

bool IsD3D12() { return RunsOn({ERHIInterfaceType::D3D12}); }
bool IsD3D() { return RunsOn({ERHIInterfaceType::D3D11, ERHIInterfaceType::D3D12}); }

// Counts generated frames, not the multiplier: 1 allows 2x, 3 allows up to 4x.
int32 GMaxFramesToGenerate = 1;
} // namespace

// ---------------------------------------------------------------------------
// Support classes

bool UDLSSLibrary::IsDLSSSupported()
{
	return IsRHIDeviceNVIDIA() && RunsOn({ERHIInterfaceType::D3D11, ERHIInterfaceType::D3D12, ERHIInterfaceType::Vulkan});
}

bool UDLSSLibrary::IsDLSSRRSupported()
{
	return IsRHIDeviceNVIDIA() && IsD3D12();
}

bool UStreamlineLibraryDLSSG::IsDLSSGSupported()
{
	return IsRHIDeviceNVIDIA() && IsD3D12();
}

bool UStreamlineLibraryDLSSG::IsDLSSGModeSupported(EStreamlineDLSSGMode DLSSGMode)
{
	// Off counts as supported even where frame generation is not, as it asks nothing of the card.
	// Auto lies below On2X and so gets false on every machine. This early return also keeps the
	// subtraction below from going under 1.
	if (!IsDLSSGSupported() || DLSSGMode < EStreamlineDLSSGMode::On2X)
	{
		return DLSSGMode == EStreamlineDLSSGMode::Off;
	}
	// On2X gives 2 - 2 + 1 = 1 generated frame and On4X gives 4 - 2 + 1 = 3, so with a limit of 1
	// the first passes and the second does not. This relies on the enum's multipliers staying
	// consecutive.
	const int32 Frames = int32(DLSSGMode) - int32(EStreamlineDLSSGMode::On2X) + 1;
	return Frames <= GMaxFramesToGenerate;
}

bool UStreamlineLibraryReflex::IsReflexSupported()
{
	return IsRHIDeviceNVIDIA() && IsD3D();
}

bool UNISLibrary::IsNISSupported()
{
	return RunsOn({ERHIInterfaceType::D3D11, ERHIInterfaceType::D3D12, ERHIInterfaceType::Vulkan});
}

// ---------------------------------------------------------------------------
// Modular features

namespace
{
// Keeps the name pointer without copying the text, so the text must outlive the provider; the
// mount functions pass string literals. SupportsRHI judges the type it is asked about, not the
// back end that is running.
class FStandInSwapchainProvider : public IDXGISwapchainProvider
{
public:
	explicit FStandInSwapchainProvider(const TCHAR* InName) : Name(InName) {}
	bool SupportsRHI(ERHIInterfaceType RHIType) const override { return RHIType == ERHIInterfaceType::D3D12; }
	const TCHAR* GetProviderName() const override { return Name; }

private:
	const TCHAR* Name;
};

// Holds the enabled state and the flags as they were set. Availability is worked out separately
// from the adapter and back end, so GetEnabled can be true while GetAvailable is false.
class FStandInTickRateHandler : public IMaxTickRateHandlerModule
{
public:
	void SetEnabled(bool bInEnabled) override { bEnabled = bInEnabled; }
	bool GetEnabled() override { return bEnabled; }
	bool GetAvailable() override { return IsRHIDeviceNVIDIA() && IsD3D(); }
	void SetFlags(uint32 InFlags) override { Flags = InFlags; }
	uint32 GetFlags() override { return Flags; }

private:
	bool bEnabled = false;
	uint32 Flags = 0;
};

class FStandInLatencyMarker : public ILatencyMarkerModule
{
public:
	void SetEnabled(bool bInEnabled) override { bEnabled = bInEnabled; }
	bool GetEnabled() override { return bEnabled; }
	bool GetAvailable() override { return IsRHIDeviceNVIDIA() && IsD3D(); }

private:
	bool bEnabled = false;
};

// ---------------------------------------------------------------------------
// One mounted plug-in

/** What a plug-in added to the engine, taken away again at unmount. */
struct FMountedPieces
{
	// Holds only variables whose registration returned an object, so RemoveAll needs no null
	// check.
	TArray<IConsoleVariable*> Variables;
	TArray<std::pair<UClass*, UObject*>> MovedClasses; // class, its package before the move
	// Owns the features; the engine's registry is given only raw pointers to them.
	TArray<std::pair<FName, std::unique_ptr<IModularFeature>>> Features;

	// Returns the variable with any configured value already applied, which AddSwapchainOverride
	// depends on, or null if registration gave none.
	IConsoleVariable* AddVariable(const TCHAR* Name, int32 Default, const TCHAR* Help)
	{
		IConsoleVariable* Variable = IConsoleManager::Get().RegisterConsoleVariable(Name, Default, Help);
		// As the engine applies [SystemSettings] to a plug-in's variables once its module has loaded.
		FString IniValue;
		if (Variable && GConfig && GConfig->GetString("SystemSettings", Name, IniValue, GEngineIni))
		{
			Variable->Set(IniValue.c_str(), ECVF_SetBySystemSettingsIni);
		}
		if (Variable)
		{
			Variables.push_back(Variable);
		}
		return Variable;
	}
	void MoveClass(UClass* Class, const char* PackageName)
	{
		// Read before the rename, which changes the outer; afterwards the way back would be lost.
		UObject* Dormant = Class->GetOuter();
		// The null name keeps the class's own name, so only the package part of its path changes.
		// A failed move is not noted, and RemoveAll then leaves that class alone.
		if (Class->Rename(nullptr, CreatePackage(PackageName)))
		{
			MovedClasses.emplace_back(Class, Dormant);
		}
	}
	void AddFeature(FName Type, std::unique_ptr<IModularFeature> Feature)
	{
		// Registered before the move because Feature is empty afterwards. The registered pointer
		// stays valid, since moving a unique_ptr or growing the array does not move the object it
		// owns.
		IModularFeatures::Get().RegisterModularFeature(Type, Feature.get());
		Features.emplace_back(Type, std::move(Feature));
	}
	void AddSwapchainProvider(const TCHAR* ProviderName)
	{
		AddFeature(IDXGISwapchainProvider::GetModularFeatureName(), std::make_unique<FStandInSwapchainProvider>(ProviderName));
	}
	/** A provider the plug-in offers only while its override variable is on when it starts. */
	void AddSwapchainOverride(const TCHAR* VariableName, int32 Default, const TCHAR* ProviderName)
	{
		IConsoleVariable* Override = AddVariable(VariableName, Default, "Replaces the game's swap chain (read at start).");
		// Decided once, here: changing the variable later neither adds nor removes the provider.
		// With a default of 1 and a configured 0 the variable exists but no provider is
		// registered.
		if (Override && Override->GetInt() != 0)
		{
			AddSwapchainProvider(ProviderName);
		}
	}
	// Must run before the entry is dropped, as destroying an FMountedPieces does not undo its
	// registrations. The lists are emptied, so a second call does nothing.
	void RemoveAll()
	{
		// Features are unregistered before the list is cleared, because clearing destroys the
		// objects the registry still points to.
		for (auto& [Type, Feature] : Features)
		{
			IModularFeatures::Get().UnregisterModularFeature(Type, Feature.get());
		}
		Features.clear();
		for (auto& [Class, Dormant] : MovedClasses)
		{
			Class->Rename(nullptr, Dormant);
		}
		MovedClasses.clear();
		for (IConsoleVariable* Variable : Variables)
		{
			IConsoleManager::Get().UnregisterConsoleObject(Variable);
		}
		Variables.clear();
	}
};

std::unordered_map<FString, FMountedPieces>& Mounted()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static std::unordered_map<FString, FMountedPieces>* const Pieces = new std::unordered_map<FString, FMountedPieces>();
	return *Pieces;
}

void MountDLSS(FMountedPieces& P)
{
	P.AddVariable("r.NGX.DLSS.Enable", 0, "Turns NVIDIA DLSS upscaling on.");
	P.AddVariable("r.NGX.DLSS.DenoiserMode", 0, "1: DLSS Ray Reconstruction replaces the denoisers.");
	P.MoveClass(UDLSSLibrary::StaticClass(), "/Script/DLSSBlueprint");
}

// The provider is registered on any adapter and back end; whether the card can generate frames is
// answered by the support class alone.
void MountStreamlineDLSSG(FMountedPieces& P)
{
	P.AddVariable("r.Streamline.DLSSG.Enable", 0, "Turns DLSS frame generation on.");
	P.AddVariable("r.Streamline.DLSSG.FramesToGenerate", 1, "Frames generated between two rendered frames.");
	P.MoveClass(UStreamlineLibraryDLSSG::StaticClass(), "/Script/StreamlineDLSSGBlueprint");
	P.AddSwapchainProvider("FStreamlineD3D12DXGISwapchainProvider");
}

void MountStreamlineReflex(FMountedPieces& P)
{
	P.AddVariable("t.Streamline.Reflex.Enable", 0, "Turns NVIDIA Reflex on.");
	P.AddVariable("t.Streamline.Reflex.Mode", 1, "1: low latency, 2: low latency with boost.");
	P.MoveClass(UStreamlineLibraryReflex::StaticClass(), "/Script/StreamlineReflexBlueprint");
	P.AddFeature(IMaxTickRateHandlerModule::GetModularFeatureName(), std::make_unique<FStandInTickRateHandler>());
	P.AddFeature(ILatencyMarkerModule::GetModularFeatureName(), std::make_unique<FStandInLatencyMarker>());
}

void MountNIS(FMountedPieces& P)
{
	P.AddVariable("r.NIS.Upscaling", 0, "Turns NVIDIA Image Scaling upscaling on.");
	P.AddVariable("r.NIS.Enable", 0, "Turns NVIDIA Image Scaling on.");
	P.MoveClass(UNISLibrary::StaticClass(), "/Script/NISBlueprint");
}

void MountFSR(FMountedPieces& P)
{
	P.AddVariable("r.FidelityFX.FSR.Enabled", 0, "Turns AMD FSR upscaling on.");
	P.AddVariable("r.FidelityFX.FSR.QualityMode", 1, "0 native AA to 4 ultra performance.");
	P.AddVariable("r.FidelityFX.FI.Enabled", 0, "Turns AMD FSR frame interpolation on.");
	P.AddSwapchainOverride("r.FidelityFX.FI.OverrideSwapChainDX12", 1, "FSRSwapchainProvider");
}

void MountXeSS(FMountedPieces& P)
{
	P.AddVariable("r.XeSS.Enabled", 0, "Turns Intel XeSS upscaling on.");
	P.AddVariable("r.XeSS.Quality", 3, "0 ultra performance to 6 native anti-aliasing.");
	P.AddVariable("r.XeSS.Supported", IsD3D() ? 1 : 0, "Read only: XeSS can run here.");
	P.AddVariable("r.XeFG.Enabled", 0, "Turns Intel XeSS frame generation on.");
	P.AddVariable("r.XeFG.MaxInterpolatedFrames", 1, "Frames generated between two rendered frames.");
	P.AddVariable("r.XeFG.Supported", IsD3D12() ? 1 : 0, "Read only: XeSS frame generation can run here.");
	// An Intel adapter on Direct3D 12 gets 3, another adapter on Direct3D 12 gets 1, and any other
	// back end gets 0.
	P.AddVariable("r.XeFG.MaxInterpolatedFramesSupported", IsD3D12() ? (IsRHIDeviceIntel() ? 3 : 1) : 0, "Read only.");
	P.AddSwapchainOverride("r.XeFG.OverrideSwapChain", 0, "XeFGSwapchainProvider");
	P.AddVariable("r.XeLL.Enabled", 0, "Turns Intel Xe Low Latency on.");
	P.AddVariable("r.XeLL.Supported", IsRHIDeviceIntel() && IsD3D12() ? 1 : 0, "Read only: Xe Low Latency can run here.");
}

void MountAntiLag2(FMountedPieces& P)
{
	P.AddVariable("r.AMD.AntiLag2", 0, "Turns AMD Radeon Anti-Lag 2 on.");
}

using FMountFunction = void (*)(FMountedPieces&);

// A static inside a function is built on first use, so the registrar can read the table during
// static initialisation. The row order is also the order of GetPluginNames.
const TArray<std::pair<FString, FMountFunction>>& PluginTable()
{
	static const TArray<std::pair<FString, FMountFunction>> Table = {
		{"DLSS", &MountDLSS},
		{"StreamlineDLSSG", &MountStreamlineDLSSG},
		{"StreamlineReflex", &MountStreamlineReflex},
		{"NIS", &MountNIS},
		{"FSR", &MountFSR},
		{"XeSS", &MountXeSS},
		{"AntiLag2", &MountAntiLag2},
	};
	return Table;
}

struct FStandInRegistrar
{
	FStandInRegistrar()
	{
		for (const auto& [Name, Mount] : PluginTable())
		{
			FPluginStandInDescriptor Descriptor;
			Descriptor.Name = Name;
			// The lambdas outlive the loop, so they hold their own copies of the name and
			// function. Indexing the map creates the entry at mount, and the reference passed on
			// stays valid because unordered_map does not relocate its elements.
			Descriptor.Mount = [Key = Name, Mount = Mount] { Mount(Mounted()[Key]); };
			Descriptor.Unmount = [Key = Name] {
				Mounted()[Key].RemoveAll();
				Mounted().erase(Key);
			};
			IPluginManager::Get().RegisterStandIn(std::move(Descriptor));
		}
	}
};
// Its constructor does the registering when the program's statics are initialised; no other code
// has to call it.
const FStandInRegistrar GStandInRegistrar;
} // namespace

const TArray<FString>& NorvaVendorStandIns::GetPluginNames()
{
	// Built once from the same table the registrar uses, so a new row appears in both.
	static const TArray<FString> Names = [] {
		TArray<FString> Result;
		for (const auto& Entry : PluginTable())
		{
			Result.push_back(Entry.first);
		}
		return Result;
	}();
	return Names;
}

// Takes effect at the next IsDLSSGModeSupported call, with no remount. It does not touch
// r.Streamline.DLSSG.FramesToGenerate.
void NorvaVendorStandIns::SetMaxFramesToGenerate(int32 Frames)
{
	GMaxFramesToGenerate = Frames;
}

int32 NorvaVendorStandIns::GetMaxFramesToGenerate()
{
	return GMaxFramesToGenerate;
}

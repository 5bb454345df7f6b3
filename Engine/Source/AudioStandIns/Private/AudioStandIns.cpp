/*
 * Lends the plug-in's reflection path to dormant classes on demand and remembers what is called on
 * them. A static registrar gives the plug-in manager a mount and an unmount callback for either
 * version: mounting renames the classes into the plug-in's package, unmounting renames them back.
 * The functions of both libraries feed one shared log of calls and one table of bus values, read
 * back through the accessors at the end. Unmounting touches neither, so a caller who wants a fresh
 * log clears it.
 */
#include "AudioStandIns.h"

#include "AudioModulationLibraries.h"
#include "Interfaces/IPluginManager.h"
#include "UObject/Package.h"

#include <algorithm>

namespace
{
struct FBusMixState
{
	TArray<NorvaAudioStandIns::FBusMixCall> Calls;
	// Weak, so a set value does not keep its bus alive. SetMixValue keeps at most one entry for a
	// live bus.
	TArray<std::pair<TWeakObjectPtr<USoundControlBus>, float>> Values;
};

FBusMixState& State()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FBusMixState* const Instance = new FBusMixState();
	return *Instance;
}

void Record(const char* Function, UObject* WorldContextObject, USoundControlBus* Bus, float Value, float FadeTime)
{
	State().Calls.push_back(NorvaAudioStandIns::FBusMixCall{Function, WorldContextObject, Bus, Value, FadeTime});
}

// An unset Value clears the bus. The old entry goes first, along with those of destroyed buses, so
// setting 0.4 and then 0.7 leaves the single entry 0.7. A null Bus only sweeps out the dead
// entries.
void SetMixValue(USoundControlBus* Bus, TOptional<float> Value)
{
	auto& Values = State().Values;
	std::erase_if(Values, [Bus](const auto& Entry) { return !Entry.first.IsValid() || Entry.first.Get() == Bus; });
	if (Bus && Value)
	{
		Values.emplace_back(Bus, *Value);
	}
}

const char* const PluginPackage = "/Script/AudioModulation";

/** The classes a mounted stand-in moved, with where they came from. */
struct FMovedClass
{
	UClass* Class = nullptr;
	UObject* DormantOuter = nullptr;
	FString DormantName;
};
std::unordered_map<FString, TArray<FMovedClass>>& Mounted()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static std::unordered_map<FString, TArray<FMovedClass>>* const Pieces = new std::unordered_map<FString, TArray<FMovedClass>>();
	return *Pieces;
}

void MoveClass(TArray<FMovedClass>& Moved, UClass* Class, const TCHAR* Name)
{
	// Taken before the rename, after which the class would report its mounted outer and name. Only
	// a class that really moved is listed, so unmounting returns no other.
	FMovedClass Entry{Class, Class->GetOuter(), Class->GetName()};
	if (Class->Rename(Name, CreatePackage(PluginPackage)))
	{
		Moved.push_back(Entry);
	}
}

void RegisterPlugin(const FString& Name, UClass* Library)
{
	FPluginStandInDescriptor Descriptor;
	Descriptor.Name = Name;
	Descriptor.Mount = [Name, Library] {
		TArray<FMovedClass>& Moved = Mounted()[Name];
		MoveClass(Moved, USoundControlBus::StaticClass(), TEXT("SoundControlBus"));
		MoveClass(Moved, Library, TEXT("AudioModulationStatics"));
	};
	Descriptor.Unmount = [Name] {
		for (FMovedClass& Entry : Mounted()[Name])
		{
			Entry.Class->Rename(Entry.DormantName.c_str(), Entry.DormantOuter);
		}
		Mounted().erase(Name);
	};
	IPluginManager::Get().RegisterStandIn(std::move(Descriptor));
}

struct FStandInRegistrar
{
	FStandInRegistrar()
	{
		RegisterPlugin("AudioModulation", UAudioModulationStatics::StaticClass());
		RegisterPlugin("AudioModulationChanged", UAudioModulationStaticsChanged::StaticClass());
	}
};
const FStandInRegistrar GStandInRegistrar;
} // namespace

void UAudioModulationStatics::SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value, float FadeTime)
{
	Record("SetGlobalBusMixValue", WorldContextObject, Bus, Value, FadeTime);
	SetMixValue(Bus, Value);
}

void UAudioModulationStatics::ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float FadeTime)
{
	Record("ClearGlobalBusMixValue", WorldContextObject, Bus, 0.0f, FadeTime);
	SetMixValue(Bus, {});
}

void UAudioModulationStaticsChanged::SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value)
{
	// This version has no fade parameter, so the log shows 0 for it.
	Record("SetGlobalBusMixValue", WorldContextObject, Bus, Value, 0.0f);
	SetMixValue(Bus, Value);
}

void UAudioModulationStaticsChanged::ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Fade)
{
	Record("ClearGlobalBusMixValue", WorldContextObject, Bus, 0.0f, Fade);
	SetMixValue(Bus, {});
}

namespace NorvaAudioStandIns
{
TArray<FBusMixCall>& GetCalls()
{
	return State().Calls;
}

void ClearCalls()
{
	State().Calls.clear();
}

TOptional<float> GetGlobalBusMixValue(const USoundControlBus* Bus)
{
	for (const auto& [Weak, Value] : State().Values)
	{
		// A destroyed bus's weak pointer yields null too; without the check on Bus, a null
		// argument would match such an entry.
		if (Bus && Weak.Get() == Bus)
		{
			return Value;
		}
	}
	return {};
}
} // namespace NorvaAudioStandIns

/*
 * Imitates the audio modulation library without mixing anything: its functions log each call and
 * keep the last value set per bus. Both records sit in one static state that the accessors at the
 * end read back. Install decides which functions are found under the library's names, by rewriting
 * the function map of the one library class: its own, those of the class with changed parameters,
 * or none. Switching variants does not clear the records.
 */
#include "AudioModulationStandIn.h"

#include "AudioModulationStandInChanged.h"

#include <algorithm>

namespace
{
struct FStandInState
{
	EAudioModulationStandIn Installed = EAudioModulationStandIn::Absent;
	bool bRegistered = false;
	TArray<FAudioModulationStandIn::FCall> Calls;
	TArray<std::pair<TWeakObjectPtr<USoundControlBus>, float>> MixValues;
};

FStandInState& State()
{
	static FStandInState Instance;
	return Instance;
}

void Record(const char* Function, UObject* WorldContextObject, USoundControlBus* Bus, float Value, float FadeTime)
{
	State().Calls.push_back(FAudioModulationStandIn::FCall{Function, WorldContextObject, Bus, Value, FadeTime});
}

void SetMixValue(USoundControlBus* Bus, TOptional<float> Value)
{
	auto& Values = State().MixValues;
	// Dropping the bus's old entry first keeps at most one per live bus: 0.5 and then 0.8 leaves
	// only 0.8. Entries of destroyed buses go in the same pass, and a null bus or an empty value
	// adds nothing.
	std::erase_if(Values, [Bus](const auto& Entry) { return !Entry.first.IsValid() || Entry.first.Get() == Bus; });
	if (Bus && Value)
	{
		Values.emplace_back(Bus, *Value);
	}
}
} // namespace

// The stand-in's classes register when installed, not when the program
// starts: the optional plug-in is absent by default. The bodies below are
// the usual class registration without the start-up registration.
#define NORVA_STAND_IN_CLASS(TClass) \
	UClass* TClass::StaticClass() \
	{ \
		static UClass* NorvaClass = nullptr; \
		if (!NorvaClass) \
		{ \
			::NorvaUObject::FClassAccess::RegisterClass<TClass>(NorvaClass, #TClass, ::NorvaUObject::FClassStaticParams{}); \
		} \
		return NorvaClass; \
	} \
	void TClass::NorvaRegisterReflection([[maybe_unused]] ::NorvaUObject::TClassBuilder<TClass>& Builder)

// The macro ends with the signature of NorvaRegisterReflection, so the braces after each use are
// that function's body. A bus registers no functions.
NORVA_STAND_IN_CLASS(USoundControlBus)
{
}

NORVA_STAND_IN_CLASS(UAudioModulationStatics)
{
	UFUNCTION_REG(SetGlobalBusMixValue, FUNC_BlueprintCallable, "WorldContextObject", "Bus", "Value", "FadeTime");
	UFUNCTION_REG(ClearGlobalBusMixValue, FUNC_BlueprintCallable, "WorldContextObject", "Bus", "FadeTime");
}

NORVA_STAND_IN_CLASS(UAudioModulationStaticsChangedStandIn)
{
	UFUNCTION_REG(SetGlobalBusMixValue, FUNC_BlueprintCallable, "WorldContextObject", "Bus", "Value");
	UFUNCTION_REG(ClearGlobalBusMixValue, FUNC_BlueprintCallable, "WorldContextObject", "Bus", "Fade");
}

#undef NORVA_STAND_IN_CLASS

void UAudioModulationStaticsChangedStandIn::SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value)
{
	Record("SetGlobalBusMixValue", WorldContextObject, Bus, Value, 0.0f);
	SetMixValue(Bus, Value);
}

void UAudioModulationStaticsChangedStandIn::ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Fade)
{
	Record("ClearGlobalBusMixValue", WorldContextObject, Bus, 0.0f, Fade);
	SetMixValue(Bus, {});
}

void UAudioModulationStatics::SetGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float Value, float FadeTime)
{
	Record("SetGlobalBusMixValue", WorldContextObject, Bus, Value, FadeTime);
	// The value holds at once; FadeTime is only recorded.
	SetMixValue(Bus, Value);
}

void UAudioModulationStatics::ClearGlobalBusMixValue(UObject* WorldContextObject, USoundControlBus* Bus, float FadeTime)
{
	Record("ClearGlobalBusMixValue", WorldContextObject, Bus, 0.0f, FadeTime);
	SetMixValue(Bus, {});
}

void FAudioModulationStandIn::Install(EAudioModulationStandIn Variant)
{
	FStandInState& Standing = State();
	// The state starts as Absent, so asking for Absent first ends here and registers no class.
	if (Variant == Standing.Installed)
	{
		return;
	}
	Standing.Installed = Variant;
	if (Variant == EAudioModulationStandIn::Absent && !Standing.bRegistered)
	{
		return;
	}
	Standing.bRegistered = true;
	USoundControlBus::StaticClass();
	UClass* Library = UAudioModulationStatics::StaticClass();
	UClass* Changed = UAudioModulationStaticsChangedStandIn::StaticClass();
	for (const char* Name : {"SetGlobalBusMixValue", "ClearGlobalBusMixValue"})
	{
		const FName FunctionName(Name);
		// The library's own functions are its registered ones; the map decides what is found.
		UFunction* Own = nullptr;
		// The map cannot be asked for it: after ChangedSignature the name leads to the other
		// class's function, and after Absent to none.
		for (UFunction* Function : Library->GetOwnFunctions())
		{
			if (Function->GetFName() == FunctionName && Function->GetOuterUClass() == Library)
			{
				Own = Function;
				break;
			}
		}
		// The old entry goes before a variant adds its own, so Absent needs no more than this.
		if (UFunction* Current = Library->FindFunctionByName(FunctionName, EIncludeSuperFlag::ExcludeSuper))
		{
			Library->RemoveFunctionFromFunctionMap(Current);
		}
		switch (Variant)
		{
		case EAudioModulationStandIn::Matching: Library->AddFunctionToFunctionMap(Own, FunctionName); break;
		case EAudioModulationStandIn::ChangedSignature:
			Library->AddFunctionToFunctionMap(Changed->FindFunctionByName(FunctionName), FunctionName);
			break;
		case EAudioModulationStandIn::Absent: break;
		}
	}
}

EAudioModulationStandIn FAudioModulationStandIn::GetInstalled()
{
	return State().Installed;
}

// Handed out by reference, so the caller can also clear the log.
TArray<FAudioModulationStandIn::FCall>& FAudioModulationStandIn::GetCalls()
{
	return State().Calls;
}

TOptional<float> FAudioModulationStandIn::GetGlobalBusMixValue(const USoundControlBus* Bus)
{
	for (const auto& [Weak, Value] : State().MixValues)
	{
		// A weak pointer to a destroyed bus reads as null, so without the test a null Bus would
		// match it.
		if (Bus && Weak.Get() == Bus)
		{
			return Value;
		}
	}
	return {};
}

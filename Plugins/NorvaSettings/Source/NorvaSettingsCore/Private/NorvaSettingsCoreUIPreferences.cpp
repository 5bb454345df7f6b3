/*
 * Keeps the UI and narration preferences in console variables, offers checked reads of them and
 * announces their changes. RegisterUIPreferences has to run first: it finds or creates the
 * variables, remembers them and hooks a handler to each; until then the getters return defaults
 * and the setters do nothing. A write from a setter or the console reaches the handler through the
 * variable's own change event. The motion, contrast and narration handlers compare the new values
 * with the cached ones and broadcast only a real difference. UnbindUIPreferences undoes the hooks.
 */
#include "NorvaSettingsCoreUIPreferences.h"

#include "NorvaSettingsCoreLimits.h"

#include "HAL/IConsoleManager.h"
#include "Misc/ConfigCacheIni.h"

namespace
{
// The values index both Definitions and the bound variables, so a new entry needs its row at the
// same position, and Count must stay last.
enum EPreference : int32
{
	Theme,
	Motion,
	Contrast,
	Narration,
	NarrationVoice,
	NarrationRate,
	NarrationVolume,
	NarrationDetail,
	Count
};

enum class EVariableType : uint8
{
	Int,
	Float,
	String
};

struct FPreferenceDefinition
{
	const TCHAR* Name;
	EVariableType Type;
	// Only the default that fits Type is read. String variables start empty, whatever stands in
	// these two fields.
	int32 IntDefault;
	float FloatDefault;
	const TCHAR* Help;
};

// In the order of EPreference.
const FPreferenceDefinition Definitions[EPreference::Count] = {
	{TEXT("norva.ui.theme"), EVariableType::String, 0, 0.0f,
		TEXT("The Norva UI theme of every installed Norva product: a theme asset's path (/Game/UI/MyTheme.MyTheme) or a preset id "
			 "(Ember, Paper, Tactical, Neon, Glass, HighContrast). Empty: the project's shared theme ([NorvaUI] Theme in DefaultGame.ini).")},
	{TEXT("norva.ui.motion"), EVariableType::Float, 0, 1.0f,
		TEXT("Motion in every Norva UI screen, 0 to 1: 1 moves as the theme says, 0 stops every movement and keeps fades at 100 ms or "
			 "less. The Norva Settings setting Reduce Motion writes 0 or 1.")},
	{TEXT("norva.ui.contrast"), EVariableType::Int, 0, 0.0f,
		TEXT("High contrast in every Norva UI screen: 1 on (the theme's High Contrast Colours, a 3-unit focus ring, outlined surfaces), "
			 "0 off. The Norva Settings setting High Contrast Interface writes it.")},
	{TEXT("norva.ui.narration"), EVariableType::Int, 0, 0.0f,
		TEXT("Menu narration in every Norva UI screen: 1 reads the focused item, its value and messages aloud, 0 off. The Norva "
			 "Settings setting Menu Narration writes it.")},
	{TEXT("norva.ui.narration.voice"), EVariableType::String, 0, 0.0f,
		TEXT("The voice of menu narration: Auto (empty), ScreenReader (the player's screen reader), Windows:<voice id> (a Windows voice "
			 "through the game's audio), Engine (the engine's Text To Speech plugin) or Game (the game's own narration provider).")},
	{TEXT("norva.ui.narration.rate"), EVariableType::Float, 0, 1.0f,
		TEXT("The speed of menu narration, 0.5 to 3: 1 is the voice's normal speed. A screen reader keeps its own speed.")},
	{TEXT("norva.ui.narration.volume"), EVariableType::Float, 0, 1.0f,
		TEXT("The volume of menu narration, 0 to 1, for voices that play through the game's audio. A screen reader keeps its own volume.")},
	{TEXT("norva.ui.narration.detail"), EVariableType::Int, 0, 0.0f,
		TEXT("How much menu narration reads: 0 Full (names, values, types, places in lists, descriptions and button hints), 1 Brief "
			 "(names and values).")},
};

/** The process-wide state: the variables remembered at module start, the caches and the events. */
struct FNorvaSettingsCoreUIPreferences
{
	struct FBoundVariable
	{
		// Owned by the console manager; this is just a remembered pointer, null before
		// registration and after unbinding.
		IConsoleVariable* Variable = nullptr;
		FDelegateHandle Handle;
	};
	FBoundVariable Variables[EPreference::Count];

	// The values listeners were last told about, used to tell a real change from a write that
	// changes nothing. The theme has no such copy.
	float CachedMotion = 1.0f;
	bool bCachedHighContrast = false;
	FNorvaSettingsCoreNarrationPreferences CachedNarration;

	FSimpleMulticastDelegate OnUIThemeChanged;
	FSimpleMulticastDelegate OnUIMotionOrContrastChanged;
	FSimpleMulticastDelegate OnUINarrationChanged;

	static FNorvaSettingsCoreUIPreferences& Get()
	{
		// Never destroyed: an engine torn down by the program's statics still removes its listeners here.
		static FNorvaSettingsCoreUIPreferences* const Instance = new FNorvaSettingsCoreUIPreferences();
		return *Instance;
	}
};

IConsoleVariable* Find(EPreference Preference)
{
	return FNorvaSettingsCoreUIPreferences::Get().Variables[Preference].Variable;
}

// Any value but 0 counts as on, negative ones included.
bool ReadNonZero(EPreference Preference)
{
	const IConsoleVariable* Variable = Find(Preference);
	return Variable && Variable->GetInt() != 0;
}

// Voices compare without case, so going from "auto" to "Auto" is no change. Rate and Volume can be
// compared exactly, because an unchanged variable reads back as the same number.
bool SameNarration(const FNorvaSettingsCoreNarrationPreferences& A, const FNorvaSettingsCoreNarrationPreferences& B)
{
	return A.bEnabled == B.bEnabled && A.Voice.Equals(B.Voice, ESearchCase::IgnoreCase) && A.Rate == B.Rate && A.Volume == B.Volume &&
		A.bBrief == B.bBrief;
}

// Passes on every change event of the variable without comparing, so listeners may be told
// although the trimmed theme is the same.
void HandleThemeChanged(IConsoleVariable*)
{
	FNorvaSettingsCoreUIPreferences::Get().OnUIThemeChanged.Broadcast();
}

void HandleMotionOrContrastChanged(IConsoleVariable*)
{
	FNorvaSettingsCoreUIPreferences& State = FNorvaSettingsCoreUIPreferences::Get();
	// Compares the limited value, not the raw one: going from 1 to 5 still reads as 1 and tells
	// nobody.
	const float Motion = NorvaSettingsCore::GetUIMotion();
	const bool bHighContrast = NorvaSettingsCore::IsUIHighContrast();
	if (Motion == State.CachedMotion && bHighContrast == State.bCachedHighContrast)
	{
		return;
	}
	// Stored before the broadcast, so a listener that writes one of these variables is compared
	// with the new values.
	State.CachedMotion = Motion;
	State.bCachedHighContrast = bHighContrast;
	State.OnUIMotionOrContrastChanged.Broadcast();
}

void HandleNarrationChanged(IConsoleVariable*)
{
	FNorvaSettingsCoreUIPreferences& State = FNorvaSettingsCoreUIPreferences::Get();
	// Reads all five preferences whichever variable changed. Changing the voice from empty to
	// "Auto" is no change, as both read as "Auto".
	FNorvaSettingsCoreNarrationPreferences Narration = NorvaSettingsCore::GetNarrationPreferences();
	if (SameNarration(Narration, State.CachedNarration))
	{
		return;
	}
	State.CachedNarration = MoveTemp(Narration);
	State.OnUINarrationChanged.Broadcast();
}

IConsoleVariable* FindOrRegister(const FPreferenceDefinition& Definition)
{
	IConsoleManager& Console = IConsoleManager::Get();
	if (IConsoleVariable* Existing = Console.FindConsoleVariable(Definition.Name, false))
	{
		// Another product registered it first: its default and help stay.
		return Existing;
	}
	switch (Definition.Type)
	{
	case EVariableType::Int:
		return Console.RegisterConsoleVariable(Definition.Name, Definition.IntDefault, Definition.Help, ECVF_Default);
	case EVariableType::Float:
		return Console.RegisterConsoleVariable(Definition.Name, Definition.FloatDefault, Definition.Help, ECVF_Default);
	case EVariableType::String:
		return Console.RegisterConsoleVariable(Definition.Name, TEXT(""), Definition.Help, ECVF_Default);
	}
	// Reached only with a type outside the enum; RegisterUIPreferences skips the null when it
	// binds.
	return nullptr;
}
} // namespace

namespace NorvaSettingsCore
{
// Empty when no theme is chosen. The project's theme is not filled in here; a caller that wants it
// asks GetProjectTheme.
FString GetUITheme()
{
	const IConsoleVariable* Variable = Find(EPreference::Theme);
	return Variable ? Variable->GetString().TrimStartAndEnd() : FString();
}

float GetUIMotion()
{
	const IConsoleVariable* Variable = Find(EPreference::Motion);
	return Variable ? Private::LimitToRange(Variable->GetFloat(), 0.0f, 1.0f) : 1.0f;
}

bool IsUIMotionReduced()
{
	// Negative values count as reduced too, while a small positive one such as 0.1 does not.
	return GetUIMotion() <= 0.0f;
}

bool IsUIHighContrast()
{
	return ReadNonZero(EPreference::Contrast);
}

bool IsNarrationEnabled()
{
	return ReadNonZero(EPreference::Narration);
}

FString GetNarrationVoice()
{
	const IConsoleVariable* Variable = Find(EPreference::NarrationVoice);
	FString Voice = Variable ? Variable->GetString().TrimStartAndEnd() : FString();
	// A value of nothing but spaces is empty after trimming and so also means Auto.
	return Voice.IsEmpty() ? FString(TEXT("Auto")) : Voice;
}

float GetNarrationRate()
{
	const IConsoleVariable* Variable = Find(EPreference::NarrationRate);
	return Variable ? Private::LimitToRange(Variable->GetFloat(), 0.5f, 3.0f) : 1.0f;
}

float GetNarrationVolume()
{
	const IConsoleVariable* Variable = Find(EPreference::NarrationVolume);
	return Variable ? Private::LimitToRange(Variable->GetFloat(), 0.0f, 1.0f) : 1.0f;
}

bool IsNarrationBrief()
{
	const IConsoleVariable* Variable = Find(EPreference::NarrationDetail);
	// Unlike the on/off preferences, only 1 counts here: a detail of 2 reads in full.
	return Variable && Variable->GetInt() == 1;
}

// Goes through the single getters, so the snapshot has the same limits and defaults as they do.
FNorvaSettingsCoreNarrationPreferences GetNarrationPreferences()
{
	FNorvaSettingsCoreNarrationPreferences Preferences;
	Preferences.bEnabled = IsNarrationEnabled();
	Preferences.Voice = GetNarrationVoice();
	Preferences.Rate = GetNarrationRate();
	Preferences.Volume = GetNarrationVolume();
	Preferences.bBrief = IsNarrationBrief();
	return Preferences;
}

FString GetProjectTheme()
{
	FString Theme;
	// Read from the game config on each call, so nothing here needs refreshing. A missing key and
	// a blank one both give empty text.
	if (!GConfig || !GConfig->GetString(TEXT("NorvaUI"), TEXT("Theme"), Theme, GGameIni))
	{
		return FString();
	}
	return Theme.TrimStartAndEnd();
}

void SetUIHighContrast(bool bHighContrast)
{
	if (IConsoleVariable* Variable = Find(EPreference::Contrast))
	{
		// Console variables keep the source of their last write, so a value typed in the console
		// outranks this one and stays in force.
		Variable->Set(int32(bHighContrast ? 1 : 0), ECVF_SetByGameOverride);
	}
}

void SetUIReduceMotion(bool bReduceMotion)
{
	if (IConsoleVariable* Variable = Find(EPreference::Motion))
	{
		// Writes just the two ends of the range: turning the option off gives 1, even if motion
		// was 0.5 before.
		Variable->Set(bReduceMotion ? 0.0f : 1.0f, ECVF_SetByGameOverride);
	}
}

FSimpleMulticastDelegate& OnUIThemeChanged()
{
	return FNorvaSettingsCoreUIPreferences::Get().OnUIThemeChanged;
}

FSimpleMulticastDelegate& OnUIMotionOrContrastChanged()
{
	return FNorvaSettingsCoreUIPreferences::Get().OnUIMotionOrContrastChanged;
}

FSimpleMulticastDelegate& OnUINarrationChanged()
{
	return FNorvaSettingsCoreUIPreferences::Get().OnUINarrationChanged;
}

void RegisterUIPreferences()
{
	FNorvaSettingsCoreUIPreferences& State = FNorvaSettingsCoreUIPreferences::Get();
	// The theme's pointer stands for the whole set, so a repeated call does not hook the handlers
	// twice.
	if (State.Variables[EPreference::Theme].Variable)
	{
		return;
	}
	for (int32 Index = 0; Index < EPreference::Count; ++Index)
	{
		State.Variables[Index].Variable = FindOrRegister(Definitions[Index]);
	}

	// The getters read through the remembered pointers, so the caches can be filled only after the
	// loop above. They hold the starting values, so the first event is compared with those and not
	// with the built-in defaults.
	State.CachedMotion = GetUIMotion();
	State.bCachedHighContrast = IsUIHighContrast();

	for (int32 Index = 0; Index < EPreference::Count; ++Index)
	{
		FNorvaSettingsCoreUIPreferences::FBoundVariable& Bound = State.Variables[Index];
		if (!Bound.Variable)
		{
			continue;
		}
		// The narration handler is the default, so a new preference lands there unless it gets a
		// branch below.
		void (*Callback)(IConsoleVariable*) = &HandleNarrationChanged;
		if (Index == EPreference::Theme)
		{
			Callback = &HandleThemeChanged;
		}
		else if (Index == EPreference::Motion || Index == EPreference::Contrast)
		{
			Callback = &HandleMotionOrContrastChanged;
		}
		Bound.Handle = Bound.Variable->OnChangedDelegate().AddStatic(Callback);
	}

	State.CachedNarration = GetNarrationPreferences();
}

// The console variables stay registered with their values, and listeners of the three events stay
// too. Only the handlers and pointers go, after which RegisterUIPreferences can bind again.
void UnbindUIPreferences()
{
	FNorvaSettingsCoreUIPreferences& State = FNorvaSettingsCoreUIPreferences::Get();
	for (FNorvaSettingsCoreUIPreferences::FBoundVariable& Bound : State.Variables)
	{
		if (Bound.Variable && Bound.Handle.IsValid())
		{
			Bound.Variable->OnChangedDelegate().Remove(Bound.Handle);
		}
		// Cleared even where no handler was bound, so the getters fall back to their defaults.
		Bound.Variable = nullptr;
		Bound.Handle.Reset();
	}
}
} // namespace NorvaSettingsCore

// Value texts of every kind through a model: a text the model takes is held
// in the normal form the kind gives it (and a text it refuses changes
// nothing); the normal form is taken again unchanged; applied, written and
// loaded by a new model on the same storage it is still the same text; and
// the server's check of a received value agrees with the model on every
// setting that can be shared.

#include "NorvaFuzz.h"

#include "GameplayTagsManager.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Misc/StringUtils.h"
#include "Model/NorvaSettingsModel.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Storage/NorvaSettingsStorage.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using NorvaFuzz::Printable;

/** What a designer may plausibly type into a slider's range, step and default. */
constexpr float SliderNumbers[] = {0.0f, 1.0f, -1.0f, 0.5f, 0.05f, 0.1f, 0.01f, 0.001f, 0.3f, 1.0f / 3.0f, 2.0f, 5.0f, 10.0f, 25.0f,
	100.0f, -100.0f, 0.125f, 7.0f, 3.14159f, 144.0f, 1000000.0f, -5000.0f, 0.000001f, 0.0001f, 1e9f, 65.5f, 0.2f, 0.7f, 120.0f, 0.9f,
	1.5f, 16.0f};
constexpr int32 SliderNumberCount = UE_ARRAY_COUNT(SliderNumbers);
const FKey DefaultKeys[] = {EKeys::Invalid, EKeys::SpaceBar, EKeys::Gamepad_FaceButton_Bottom, EKeys::LeftMouseButton};

/**
 * One setting of each kind with a value and a storage, made once: each input
 * sets the definitions afresh and empties the storage (objects left to the
 * collector would make every run look like a leak to the fuzzer).
 */
struct FSettings
{
	TStrongObjectPtr<UNorvaSettingsCollection> Collection;
	TStrongObjectPtr<UNorvaSettingsMemoryStorage> Storage;
	UNorvaSettingToggle* Toggle = nullptr;
	UNorvaSettingSlider* Slider = nullptr;
	UNorvaSettingChoice* Choice = nullptr;
	UNorvaSettingKeyBinding* Key = nullptr;

	FSettings()
		: Collection(NewObject<UNorvaSettingsCollection>())
		, Storage(NewObject<UNorvaSettingsMemoryStorage>())
	{
		Toggle = Add<UNorvaSettingToggle>("Toggle");
		Slider = Add<UNorvaSettingSlider>("Slider");
		Choice = Add<UNorvaSettingChoice>("Choice");
		Key = Add<UNorvaSettingKeyBinding>("Key");
	}

	static FSettings& Get()
	{
		static FSettings Instance;
		return Instance;
	}

	/** The model's section and its companions, empty. */
	void EmptyStorage() const
	{
		FNorvaSettingsStorageKey Key;
		Storage->WriteSection(Key, {});
		Key.bUnconfirmed = true;
		Storage->WriteSection(Key, {});
	}

	/** The settings in kind order. */
	UNorvaSetting* At(int32 Index) const
	{
		UNorvaSetting* const All[] = {Toggle, Slider, Choice, Key};
		return All[Index % UE_ARRAY_COUNT(All)];
	}

private:
	template <class TKind>
	TKind* Add(const char* Name)
	{
		TKind* Setting = NewObject<TKind>(Collection.Get());
		const FName TagName(FString("Fuzz.Model.") + Name);
		FGameplayTag Tag = FGameplayTag::RequestGameplayTag(TagName, false);
		Setting->Tag = Tag.IsValid() ? Tag : UGameplayTagsManager::Get().AddNativeGameplayTag(TagName);
		Setting->Scope = ENorvaSettingScope::Shared;
		if (Collection->Categories.IsEmpty())
		{
			Collection->Categories.AddDefaulted();
		}
		Collection->Categories[0].Settings.Add(Setting);
		return Setting;
	}
};

/** The definitions from the input's first bytes: apply mode, a toggle's and a key's default, a slider's numbers, a choice's options. */
void Define(const FSettings& Settings, NorvaFuzz::FInput& Input, ENorvaSettingApplyMode Mode)
{
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Settings.At(Index)->ApplyMode = Mode;
	}
	const uint8 Defaults = Input.Byte();
	Settings.Toggle->bDefaultValue = (Defaults & 1) != 0;
	Settings.Key->DefaultKey = DefaultKeys[(Defaults >> 1) % UE_ARRAY_COUNT(DefaultKeys)];
	Settings.Slider->bLogarithmicScale = (Defaults & 0x80) != 0;
	Settings.Slider->MinValue = SliderNumbers[Input.Byte() % SliderNumberCount];
	Settings.Slider->MaxValue = SliderNumbers[Input.Byte() % SliderNumberCount];
	Settings.Slider->Step = SliderNumbers[Input.Byte() % SliderNumberCount];
	Settings.Slider->DefaultValue = SliderNumbers[Input.Byte() % SliderNumberCount];

	// Option ids separated by '|', up to a NUL; the default option is one of them (or none).
	TArray<FString> Ids;
	FString(Input.Until('\0')).ParseIntoArray(Ids, TEXT("|"), true);
	Settings.Choice->Options.Reset();
	for (const FString& Id : Ids)
	{
		FNorvaSettingOption& Option = Settings.Choice->Options.AddDefaulted_GetRef();
		Option.Id = FName(Id);
	}
	const int32 DefaultIndex = int32(Defaults >> 3) % (Ids.Num() + 1) - 1;
	Settings.Choice->DefaultOption = Ids.IsValidIndex(DefaultIndex) ? FName(Ids[DefaultIndex]) : NAME_None;
}

FNorvaSettingsModelConfig MakeConfig(UNorvaSettingsStorage* Storage)
{
	FNorvaSettingsModelConfig Config;
	Config.Storage = Storage;
	Config.PlatformName = FName("Windows");
	return Config;
}

FString Describe(const UNorvaSetting* Setting, const FString& Text)
{
	FString Out = Setting->Tag.ToString() + " " + Printable(Text);
	if (const UNorvaSettingSlider* Slider = Cast<UNorvaSettingSlider>(Setting))
	{
		Out += FString::Printf(TEXT(" (slider %g..%g step %g default %g%s)"), Slider->MinValue, Slider->MaxValue, Slider->Step,
			Slider->DefaultValue, Slider->bLogarithmicScale ? " log" : "");
	}
	else if (const UNorvaSettingChoice* Choice = Cast<UNorvaSettingChoice>(Setting))
	{
		Out += " (options";
		for (const FNorvaSettingOption& Option : Choice->Options)
		{
			Out += " " + Printable(Option.Id.ToString());
		}
		Out += ", default " + Printable(Choice->DefaultOption.ToString()) + ")";
	}
	return Out;
}

void CheckValue(UNorvaSetting* Setting, const FString& Text)
{
	const FString Detail = Describe(Setting, Text);
	const FSettings& Settings = FSettings::Get();
	Settings.EmptyStorage();
	FNorvaSettingsModel Model(Settings.Collection.Get(), nullptr, MakeConfig(Settings.Storage.Get()));
	Model.Load();
	FString Before;
	FUZZ_CHECK(Model.GetValue(Setting, Before), Detail);

	TArray<FNorvaSettingOption> Options;
	Model.GetOptions(Setting, Options);
	FString Normal;
	const bool bNormal = Setting->NormalizeValue(Text, Options, Normal);
	const bool bTaken = Model.SetValue(Setting, Text);
	FString Held;
	FUZZ_CHECK(Model.GetValue(Setting, Held), Detail);
	FUZZ_CHECK(bTaken == bNormal, Detail);
	FUZZ_CHECK(Held == (bTaken ? Normal : Before), Detail + " holds " + Printable(Held));

	// A normal form taken is a fixed point, and compares equal to the text it came from. (A value held
	// before may be no value of the kind at all: a choice without options has none for its default.)
	FString Again;
	FUZZ_CHECK(!bTaken || (Setting->NormalizeValue(Held, Options, Again) && Again == Held),
		Detail + " holds " + Printable(Held) + ", then " + Printable(Again));
	FUZZ_CHECK(!bTaken || Setting->ValuesMatch(Text, Held, Options), Detail + " holds " + Printable(Held));

	// Applied, written and loaded again by a new model, the value is the one held.
	Model.Apply({}, nullptr, false);
	FString Applied;
	FUZZ_CHECK(Model.GetValue(Setting, Again) && Again == Held, Detail + " after apply " + Printable(Again));
	FUZZ_CHECK(Setting->ApplyMode == ENorvaSettingApplyMode::RequiresRestart || (Model.GetAppliedValue(Setting, Applied) && Applied == Held),
		Detail + " applied " + Printable(Applied));
	Model.Shutdown();
	FNorvaSettingsModel Reloaded(Settings.Collection.Get(), nullptr, MakeConfig(Settings.Storage.Get()));
	Reloaded.Load();
	FUZZ_CHECK(Reloaded.GetValue(Setting, Again) && Again == Held, Detail + " held " + Printable(Held) + ", reloaded " + Printable(Again));
	Reloaded.Shutdown();

	// The server takes what a client of this model sends, and what a client could type, as the model does.
	if (Setting->CanShareOverNetwork())
	{
		constexpr size_t MaxSharedCharacters = 64;
		FString Shared;
		const bool bShared = Setting->NormalizeSharedValue(Text, Shared);
		FUZZ_CHECK(StringUtils::CodePointCount(Text) > MaxSharedCharacters ? !bShared : (bShared == bTaken && (!bShared || Shared == Held)),
			Detail + " the server made " + (bShared ? Printable(Shared) : FString("a refusal")));
		if (bTaken && StringUtils::CodePointCount(Held) <= MaxSharedCharacters)
		{
			FUZZ_CHECK(Setting->NormalizeSharedValue(Held, Shared) && Shared == Held, Detail + " the server refused or changed " + Printable(Held));
		}
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// A byte picks the setting and its apply mode, five more and a NUL-ended option list define the settings, the rest is the value text.
	NorvaFuzz::FInput Input(Data, Size);
	const uint8 Choice = Input.Byte();
	const FSettings& Settings = FSettings::Get();
	Define(Settings, Input, ENorvaSettingApplyMode((Choice >> 4) % 3));
	const FString Text(Input.Rest());
	FNorvaSettingsCoreSetupProblemCapture Problems;
	Problems.Begin();
	CheckValue(Settings.At(Choice & 0x0F), Text);
	Problems.End();
	return 0;
}

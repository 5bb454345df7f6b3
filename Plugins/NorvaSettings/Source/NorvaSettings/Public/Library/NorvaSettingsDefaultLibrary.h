#pragma once
// The built-in library: the collection a game gets when it names none of its
// own, or when the one it names cannot be loaded. It is built in code, a new
// collection on every call, owned by the caller's outer: nine categories,
// their settings (each with its binding as the sub-object "Binding"), the
// search keywords and the performance costs. The builder's state lives for
// one build only.

#include "CoreMinimal.h"
#include "GameplayTagContainer.h"
#include "Definitions/NorvaSetting.h"
#include "UObject/Object.h"

class UNorvaSettingSlider;
enum class ENorvaSettingsTouchValue : uint8;
class UNorvaSettingsCollection;
struct FNorvaSettingsCategory;

class FNorvaSettingsDefaultLibrary
{
public:
	/**
	 * A new collection in Outer (the transient package when null), named Name
	 * or, when None, by a name made unique from "NorvaSettingsDefaultLibrary",
	 * holding the built-in categories Display, Graphics, Picture, Audio,
	 * Language, Controls, Camera, Accessibility and Gameplay with their native
	 * tags, icons and settings. Never null.
	 */
	static UNorvaSettingsCollection* BuildCollection(UObject* Outer = nullptr, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags);

	/** Gives the settings of the collection their search keywords, by tag; tags no setting has are skipped. */
	static void ApplyKeywords(UNorvaSettingsCollection* Collection);
	/** Gives the settings and choice options of the collection their performance costs, by tag. */
	static void AssignCosts(UNorvaSettingsCollection* Collection);

	// Slider set-ups shared by the sections: each shows the value as a percentage ("{Value} %").
	/** Default, LowPercent and HighPercent of it: the row shows the value as a percentage of the default. */
	static void SetupRelativeSlider(UNorvaSettingSlider* Slider, float Default, float LowPercent, float HighPercent);
	static void SetupDeadZoneSlider(UNorvaSettingSlider* Slider, float Default);
	static void SetupSensitivitySlider(UNorvaSettingSlider* Slider);
	static void SetupShareSlider(UNorvaSettingSlider* Slider);
	static void SetupVolumeSlider(UNorvaSettingSlider* Slider);

	/**
	 * Finishes a setting of the on-screen touch controls: the Touch section,
	 * the touch value its touch binding sets and, with bWithPreview, the touch
	 * preview widget of the settings screens. A binding of another class keeps
	 * its properties.
	 */
	static void SetupTouchSetting(UNorvaSetting* Setting, ENorvaSettingsTouchValue Value, bool bWithPreview);

private:
	FNorvaSettingsDefaultLibrary(UNorvaSettingsCollection* InCollection, EObjectFlags InFlags);

	FNorvaSettingsCategory& AddCategory(const FText& DisplayName, const FGameplayTag& Tag, FName Icon);

	/** A setting of kind TKind with a TBinding as its sub-object "Binding", appended to the last category. */
	template <class TKind, class TBinding>
	TKind* AddSetting(const FString& Name, const FGameplayTag& Tag, const FText& DisplayName, const FText& Description,
		ENorvaSettingApplyMode ApplyMode, ENorvaSettingScope Scope);

	// Sections, in the order the collection shows them.
	void AddDisplaySettings();
	void AddQualitySettings();
	void AddRenderingSettings();
	void AddCameraEffectsSettings();
	void AddPictureSettings();
	void AddAudioSettings();
	void AddLanguageSettings();
	void AddControlsSettings();
	void AddCameraSettings();
	void AddAccessibilitySettings();
	void AddGameplaySettings();

	UNorvaSettingsCollection* Collection = nullptr;
	/** The collection's flags that pass on to its settings and bindings. */
	EObjectFlags SubObjectFlags = RF_NoFlags;
};

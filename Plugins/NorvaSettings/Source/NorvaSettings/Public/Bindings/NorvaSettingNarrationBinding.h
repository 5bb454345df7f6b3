#pragma once
// The menu-narration binding: the switch, the voice, the speed, the detail
// and the volume of narration, written to the shared norva.ui.narration
// preferences that every Norva product reads. Which of them are offered,
// the voice options, the speed lock and the facts come from the narration
// back end the settings UI installs (FNorvaSettingsNarrationBackend); a
// missing back end just leaves them unavailable. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingNarrationBinding.generated.h"

struct FNorvaSettingsNarrationStatus;

/** Which narration preference a binding sets. */
UENUM(BlueprintType)
enum class ENorvaSettingsNarrationValue : uint8
{
	/** The switch (Toggle): norva.ui.narration. */
	Narration = 0,
	/** The voice Id (Choice): norva.ui.narration.voice. */
	Voice = 1,
	/** The speed, 0.5..3 (Slider): norva.ui.narration.rate. */
	Speed = 2,
	/** "Full" or "Brief" (Choice): norva.ui.narration.detail. */
	Detail = 3,
	/** The volume, 0 or more (Slider): norva.ui.narration.volume. */
	Volume = 4,
};

UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingNarrationBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsNarrationValue Value = ENorvaSettingsNarrationValue::Narration;

	FText GetTargetName() const override;
	/** Toggle for the switch, Choice for voice and detail, Slider for speed and volume. */
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Only the voice lists its options. */
	bool ProvidesOptions() const override;

	void ApplyValue(const FNorvaSettingContext& Context, const FString& InValue) override;
	/** The switch starts on while the system reports a running screen reader; the others have no default of their own. */
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
	/** The voice: "Auto", the available voices, then a chosen voice that is gone. */
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	/** The speed is locked while a voice that is not the framework's own (the screen reader) speaks. */
	bool GetLockReason(const FNorvaSettingContext& Context, FText& OutReason) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& InValue, TArray<FNorvaSettingFact>& InOutFacts) override;
};

namespace NorvaSettings
{
/** "Auto", "ScreenReader", "Engine", "Game", or "Windows:" and at least one character (ASCII case ignored). */
bool IsNarrationVoiceId(const FString& Id);
/** The label of a chosen voice that is not available. */
FText GetMissingVoiceLabel(const FString& Id);
/** The narration switch's facts: how to repeat or stop the voice, and where its volume is. */
void AddNarrationFacts(const FNorvaSettingContext& Context, const FNorvaSettingsNarrationStatus& Status, TArray<FNorvaSettingFact>& InOutFacts);
/** The voice choice's facts for one value: the voice in use, a missing screen reader, the voice's language. */
void AddNarrationVoiceFacts(const FNorvaSettingsNarrationStatus& Status, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts);
} // namespace NorvaSettings

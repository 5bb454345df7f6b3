#pragma once
// The language bindings: the text language (every text of the game at once)
// and the voice language (the culture of the voice recordings, an asset
// group of the engine's localisation, heard only after a restart). Both
// store the choice in the engine's game user settings too, so that the
// engine starts in it next time. The helpers here also serve the subtitle
// language. Game thread only.

#include "CoreMinimal.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingLanguageBindings.generated.h"

/** Binding of the text language: the value names a culture with game localisation. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingTextLanguageBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** Only the language changes; number, date and currency formats stay the system's. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bKeepSystemLocale = false;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	/**
	 * While a launch option fixes the language, the first apply of a
	 * localised culture in the process is swallowed, so the game starts in
	 * the language the command line chose.
	 */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	/** Saves an empty language when the value is the one the engine would pick by itself. */
	void ValueSaved(const FNorvaSettingContext& Context, const FString& Value) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Binding of the voice language: "MatchText" or one of the project's voice languages. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingVoiceLanguageBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	bool ProvidesOptions() const override;
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	bool IsSupported(const FNorvaSettingContext& Context) override;
	bool GetOptions(const FNorvaSettingContext& Context, TArray<FNorvaSettingOption>& OutOptions) override;
	bool GetDefaultValue(const FNorvaSettingContext& Context, FString& OutValue) override;
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	void ValueSaved(const FNorvaSettingContext& Context, const FString& Value) override;
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
	bool IsRestartNeeded(const FNorvaSettingContext& Context) override;
	FText GetRestartText(const FNorvaSettingContext& Context, const FString& Value) override;

	/** The culture itself or its nearest parent among the voice languages; else the game's native culture. */
	static FString PickVoiceCulture(const FString& Culture);
	/** The voice culture the setting asks for in this run (its own choice, or the one that follows the text language). */
	FString GetWantedVoiceCulture(const FNorvaSettingContext& Context) const;
};

namespace NorvaSettings
{
/** The option Id with which the voice and subtitle languages follow the text language. */
inline const FName MatchTextOption("MatchText");

/** The option "MatchText", "Match Text Language". */
FNorvaSettingOption MakeMatchTextOption();
/** One option per culture name, in the given order: Id the name, text its language display name. */
void AppendCultureOptions(const TArray<FString>& CultureNames, TArray<FNorvaSettingOption>& OutOptions);
/** The culture's glossary line as one Plain fact, when it has one. */
void AddGlossaryFact(const FString& CultureName, TArray<FNorvaSettingFact>& OutFacts);
/** The engine culture's display name, or the name itself when the engine knows no such culture. */
FText GetCultureDisplayName(const FString& CultureName);
/** The part before the first '-', else before the first '_', else the whole name. */
FString GetLanguagePart(const FString& CultureName);
/** Whether a list holds a culture name (ASCII case ignored). */
bool ContainsCulture(const TArray<FString>& CultureNames, const FString& CultureName);
} // namespace NorvaSettings

#pragma once
// What the subtitle bindings, the subtitle display and the settings screens
// share about the look of subtitles: the size and colour tables of the look
// bindings with their lookups, the player's chosen style, the outline width
// for a font size and the engine's subtitle flags.

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Bindings/NorvaSettingBindingBases.h"
#include "NorvaSettingsSubtitleStyle.generated.h"

/** One row of the subtitle-size table: an option Id and the font size it draws at. */
USTRUCT(BlueprintType)
struct FNorvaSettingsSubtitleSize
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Option;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	float Size = 0.0f;
};

/** One row of the subtitle-colours table: the letters' colour and the box's, both linear. */
USTRUCT(BlueprintType)
struct FNorvaSettingsSubtitleColorPair
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Option;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor Text = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FLinearColor Box = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);
};

/** The look of subtitles a player has chosen. */
USTRUCT(BlueprintType)
struct FNorvaSettingsSubtitleStyle
{
	GENERATED_BODY()

	UPROPERTY(BlueprintReadOnly)
	bool bEnabled = true;

	/** Font size. */
	UPROPERTY(BlueprintReadOnly)
	float Size = 26.0f;

	UPROPERTY(BlueprintReadOnly)
	FLinearColor TextColor = FLinearColor(1.0f, 1.0f, 1.0f, 1.0f);

	UPROPERTY(BlueprintReadOnly)
	FLinearColor BoxColor = FLinearColor(0.0f, 0.0f, 0.0f, 1.0f);

	/** 0..1. */
	UPROPERTY(BlueprintReadOnly)
	float BoxOpacity = 0.75f;

	UPROPERTY(BlueprintReadOnly)
	bool bSpeakerNames = true;

	/** A plain font instead of the game's. */
	UPROPERTY(BlueprintReadOnly)
	bool bPlainFont = false;
};

/** Abstract base of the bindings that describe the look of the framework's subtitles. */
UCLASS(Abstract, EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitleStyleBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	/** Each local player has a look of their own. */
	bool IsPerPlayer() const override;
	/** Offered only while something (the subtitle display) uses the setting and the engine allows subtitles. */
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** Binding of the subtitle size: turns its option Ids into font sizes. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitleSizeBinding : public UNorvaSettingSubtitleStyleBinding
{
	GENERATED_BODY()

public:
	/** Fills Sizes with the default table. */
	UNorvaSettingSubtitleSizeBinding();

	/**
	 * The size of the first row whose Option is OptionId (names ignore case)
	 * when it is above 0; 26 otherwise, also when that first row's size is 0
	 * or less.
	 */
	float FindSize(FName OptionId) const;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Options without a size, and sizes too small to read at 1080p. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	UPROPERTY(EditAnywhere)
	TArray<FNorvaSettingsSubtitleSize> Sizes;
};

/** Binding of the subtitle colours: turns its option Ids into letter and box colours. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitleColorsBinding : public UNorvaSettingSubtitleStyleBinding
{
	GENERATED_BODY()

public:
	/** Fills Pairs with WhiteOnBlack, YellowOnBlack and BlackOnWhite. */
	UNorvaSettingSubtitleColorsBinding();

	/** A copy of the first row whose Option is OptionId; white letters on an opaque black box when none is. */
	FNorvaSettingsSubtitleColorPair FindPair(FName OptionId) const;

	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Pairs under 7:1, and options without a pair. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;

	UPROPERTY(EditAnywhere)
	TArray<FNorvaSettingsSubtitleColorPair> Pairs;
};

/** Binding of the engine's subtitles switch (on or off). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitlesBinding : public UNorvaSettingEngineBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Sets the engine's subtitles switch; a value that is no boolean changes nothing. */
	void ApplyValue(const FNorvaSettingContext& Context, const FString& Value) override;
	bool IsSupported(const FNorvaSettingContext& Context) override;
};

/** Binding of the opacity of the box behind subtitles (0..1). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitleBackgroundBinding : public UNorvaSettingSubtitleStyleBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** Tells when scenes can show through a box this transparent for the player's colours. */
	void GetFacts(const FNorvaSettingContext& Context, const FString& Value, TArray<FNorvaSettingFact>& InOutFacts) override;
};

/** Binding of whether speaker names lead the lines. */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSpeakerNamesBinding : public UNorvaSettingSubtitleStyleBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
};

/** Binding of the subtitle font: the game's (option Game) or a plain one (option Plain). */
UCLASS(EditInlineNew, DefaultToInstanced, CollapseCategories)
class UNorvaSettingSubtitleFontBinding : public UNorvaSettingSubtitleStyleBinding
{
	GENERATED_BODY()

public:
	FText GetTargetName() const override;
	TSubclassOf<UNorvaSetting> GetRequiredSettingClass() const override;
	/** The setting needs the options Game and Plain. */
	void ValidateSetup(const UNorvaSetting* Setting, const FText& SettingName, TArray<FNorvaSettingsCoreSetupProblem>& Problems) const override;
};

namespace NorvaSettings
{
/** The size used when an option has no usable row. */
inline constexpr float FallbackSubtitleSize = 26.0f;

/**
 * The largest font size and text scale the subtitle display draws: a line
 * of a few words still fits a 4K view, and every width derived from them
 * stays a finite number that fits an int.
 */
inline constexpr float MaxSubtitleSize = 200.0f;
inline constexpr float MinSubtitleScale = 0.01f;
inline constexpr float MaxSubtitleScale = 10.0f;

/** A font size the display can draw: up to MaxSubtitleSize; the fallback size for one that is not positive (or NaN). */
float ClampSubtitleSize(float Size);
/** A text scale the display can draw: from MinSubtitleScale to MaxSubtitleScale; 1 for a NaN. */
float ClampSubtitleScale(float Scale);

/** The default size table: Small 22, Medium 26, Large 32, ExtraLarge 41. */
TArray<FNorvaSettingsSubtitleSize> BuildSubtitleSizeOptions();

/**
 * A colour pair from hexadecimal colour texts in the engine's format
 * ("RRGGBB" or "RRGGBBAA", "#" allowed): red, green and blue decoded from
 * sRGB with the engine's table, alpha divided by 255. A text that is no such
 * colour reads as the engine reads it (transparent black).
 */
FNorvaSettingsSubtitleColorPair MakeSubtitleColorPair(const FString& OptionId, const FString& TextHex, const FString& BoxHex);

/** The outline width for a font size: size / 16 rounded half up, at least 1. */
int32 GetSubtitleOutlineSize(double FontSize);

/** The engine object exists and its subtitles are forced off. */
bool AreSubtitlesForcedOff();
} // namespace NorvaSettings

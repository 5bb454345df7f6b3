#pragma once
// Classes the theme tests build: another product's theme class, listeners of
// the Blueprint change event, and user widgets that hear of theme changes.

#include "Blueprint/UserWidget.h"
#include "Components/Panels.h"
#include "Components/TextBlock.h"
#include "Engine/DataAsset.h"
#include "Theme/NorvaSettingsCoreUIThemeListener.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "ThemeTestTypes.generated.h"

/** Another product's colours: fewer fields, a layout of its own. */
USTRUCT()
struct FTestForeignColors
{
	GENERATED_BODY()
	UPROPERTY() FLinearColor Surface = FLinearColor(0.25f, 0.5f, 0.75f, 1.f);
	UPROPERTY() FLinearColor Text = FLinearColor(0.1f, 0.2f, 0.3f, 1.f);
	UPROPERTY() FLinearColor Sparkle = FLinearColor::Red;
};

/** The same field names as the framework's shape with other types and another order: a byte copy would be garbage. */
USTRUCT()
struct FTestForeignShape
{
	GENERATED_BODY()
	UPROPERTY() double FocusWidth = 5.0;
	UPROPERTY() double RadiusSmall = 12.0;
};

/** A theme of another product of the same maker. */
UCLASS()
class UTestForeignTheme : public UDataAsset
{
	GENERATED_BODY()
public:
	UPROPERTY() FTestForeignColors Colors;
	UPROPERTY() FTestForeignColors HighContrastColors;
	UPROPERTY() FTestForeignShape Shape;
	/** Exactly the framework's type: copied as a value. */
	UPROPERTY() FNorvaSettingsCoreUIMotion Motion;
	UPROPERTY() FString Layout = "Hub";
	/** An array of the framework's own type. */
	UPROPERTY() TArray<FLinearColor> PlayerColors;
	/** Not a density name: the text does not read, the theme keeps its own. */
	UPROPERTY() FString Density = "Enormous";
};

/** A data asset that is no theme of any product. */
UCLASS()
class UTestNotATheme : public UDataAsset
{
	GENERATED_BODY()
public:
	UPROPERTY() FLinearColor Colors = FLinearColor::Black;
};

/** What a theme's sounds name (the sound asset stands in). */
UCLASS()
class UTestSound : public UObject
{
	GENERATED_BODY()
};

/** Records, in a shared log, when the Blueprint change event reaches it. */
UCLASS()
class UTestThemeEventListener : public UObject
{
	GENERATED_BODY()
public:
	static inline TArray<FString>* Log = nullptr;
	static inline int32 (*ReadGeneration)() = nullptr;
	UFUNCTION()
	void HandleThemeChanged();
};

/** A user widget with a text inside, which hears of theme changes through the interface's code implementation. */
UCLASS()
class UTestThemedWidget : public UUserWidget, public INorvaSettingsCoreUIThemeAware
{
	GENERATED_BODY()
public:
	bool Initialize() override;
	void OnNorvaThemeChanged_Implementation() override { ++CodeCalls; }
	int32 CodeCalls = 0;
	UPROPERTY() UVerticalBox* Box = nullptr;
	UPROPERTY() UTextBlock* Label = nullptr;
};

/** The stand-in for a Blueprint that implements the event itself. */
UCLASS()
class UTestScriptedThemedWidget : public UTestThemedWidget
{
	GENERATED_BODY()
public:
	UFUNCTION()
	void OnNorvaThemeChanged() { ++ScriptCalls; }
	int32 ScriptCalls = 0;
};

#pragma once
// The settings screens' project settings (Project Settings > Plugins > Norva
// Settings Screen): the classes that replace the built-in performance
// overlay and subtitle display, the overlay's corner, and the picture behind
// the subtitle sample. Read from the class default object.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Engine/DeveloperSettings.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaSettingsUIProjectSettings.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsOverlayCorner : uint8
{
	TopLeft = 0,
	TopRight = 1,
	BottomLeft = 2,
	BottomRight = 3,
};

UCLASS(Config = Game, DefaultConfig, meta = (DisplayName = "Norva Settings Screen"))
class UNorvaSettingsUIProjectSettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	/** The class default object, which the engine loads from the game's configuration. */
	static const UNorvaSettingsUIProjectSettings* Get();

	/** Replaces the built-in performance overlay; it must derive from it. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UUserWidget> PerformanceOverlayClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsOverlayCorner PerformanceOverlayCorner = ENorvaSettingsOverlayCorner::TopRight;

	/** Replaces the built-in subtitle display; it must derive from it. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UUserWidget> SubtitleDisplayClass;

	/** A texture, or a material of the User Interface domain, behind the subtitle sample; empty draws the built-in scene. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UObject> SubtitlePreviewBackground;

	/** The point of the background, in fractions of its size, kept in view. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	FVector2D SubtitlePreviewFocus = FVector2D(0.5, 0.5);
};

namespace NorvaSettingsUI
{
/**
 * The class a project setting names when it loads and derives from BuiltIn;
 * otherwise BuiltIn, after a missing-class report naming FieldLabel for a
 * set class (an empty setting is no problem).
 */
UClass* ResolveWidgetClass(const TSoftClassPtr<UUserWidget>& Setting, UClass* BuiltIn, const FText& FieldLabel);
} // namespace NorvaSettingsUI

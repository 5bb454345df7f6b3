#pragma once
// What a showcase menu is made of: an entry with its action and the few
// values the action needs, and the interface sounds the project names.

#include "CoreMinimal.h"
#include "UObject/SoftObjectPtr.h"
#include "NorvaLabMenuTypes.generated.h"

class UNorvaSettingsCoreUIScreen;
class USoundBase;
class UWorld;

UENUM(BlueprintType)
enum class ENorvaLabMenuAction : uint8
{
	Resume = 0,
	Explore = 1,
	/** Placeholder: replaced by the products' own entries. */
	ProductEntries = 2,
	Look = 3,
	Players = 4,
	OpenScreen = 5,
	OpenLevel = 6,
	MainMenu = 7,
	Quit = 8,
	/** No built-in behaviour: announced through OnMenuEntrySelected. */
	Custom = 9,
	StartGuide = 10,
	Chapters = 11,
	SkipStep = 12,
	SkipChapter = 13,
	InputTester = 14,
	ToggleGuide = 15,
	/** Placeholder: replaced by the extensions' own entries. */
	ExtensionEntries = 16,
	/** Made by the menus from an extension's entries. */
	Extension = 17,
	/** Made by the menus from a product's entries. */
	Product = 18,
	/** One choice of the tour's current step. */
	GuideChoice = 19,
};

USTRUCT(BlueprintType)
struct FNorvaLabMenuEntry
{
	GENERATED_BODY()

	/** The row's text; also the confirm button's text when the entry asks first. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Label;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	ENorvaLabMenuAction Action = ENorvaLabMenuAction::Custom;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UWorld> Level;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsCoreUIScreen> Screen;

	/** Handed to OnMenuEntrySelected, to a product's or extension's entry handler and to the guide's choice handler. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FName Id;

	/** The product or extension that made the entry. */
	UPROPERTY(BlueprintReadOnly)
	FName ProductId;

	/** Shown while the action's state is the other one. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText AlternateLabel;

	/** A second line under the label, filled by the menus. */
	UPROPERTY(BlueprintReadOnly, Transient)
	FText Caption;

	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	bool bAskFirst = false;

	/** The confirmation's title, replacing the built-in one. */
	UPROPERTY(EditAnywhere, BlueprintReadOnly)
	FText Question;
};

/** One sound per theme sound role, in the roles' order. */
USTRUCT()
struct FNorvaLabInterfaceSounds
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Navigate;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Change;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Accept;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Back;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Error;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Open;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Close;
	UPROPERTY(EditAnywhere)
	TSoftObjectPtr<USoundBase> Notify;
};

#pragma once
// Value types that screens, dialogs, toasts, templates and the prompt bar
// pass to each other and to the games that use them from scripts: a
// category of a category screen, the options of a dialog and a toast, one
// prompt of the prompt bar, the measured screen area, and what a layout
// template is told (context) and answers (traits). Their behaviour belongs
// to the components that consume them.

#include "CoreMinimal.h"
#include "InputCoreTypes.h"
#include "Theme/NorvaSettingsCoreUIThemeTypes.h"
#include "UObject/Object.h"
#include "NorvaSettingsCoreUITypes.generated.h"

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIButtonVariant : uint8
{
	Primary,
	Secondary,
	Danger,
	Quiet,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIDialogResult : uint8
{
	Confirmed,
	Cancelled,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIToastKind : uint8
{
	Info,
	Success,
	Warning,
};

/** The input mode of a screen. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIScreenInput : uint8
{
	Menu,
	Overlay,
};

/** Search on a category screen. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUISearchMode : uint8
{
	Auto,
	On,
	Off,
};

/** The notice a row shows. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIRowNotice : uint8
{
	None,
	Restart,
	Error,
	Server,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIWidthClass : uint8
{
	Wide,
	Regular,
	Narrow,
	Tiny,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIHeightClass : uint8
{
	Tall,
	Short,
	Tiny,
};

/** The category navigation of a template. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUINavigationKind : uint8
{
	Tabs,
	Rail,
	Switcher,
	Tiles,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUISwitcherStyle : uint8
{
	Full,
	Position,
};

/** How the description of the focused row is shown. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIDetailForm : uint8
{
	Panel,
	Strip,
	Band,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIHeaderStyle : uint8
{
	Display,
	Title,
	Overline,
	Page,
	CompactPage,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIBackdropMode : uint8
{
	Full,
	Dim,
	Edge,
};

/** How search is entered. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUISearchEntryForm : uint8
{
	Field,
	RailItem,
	Button,
};

/** The side the drawer layout and an edge backdrop dock to. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIDrawerSide : uint8
{
	Right,
	Left,
};

/** One category of a category screen. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUICategory
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Name;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIIcon Icon = ENorvaSettingsCoreUIIcon::None;
	/** One-line summary shown on tiles. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Summary;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FText> SummaryParts;
	/** Changes in this category that wait for Apply. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PendingCount = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Id;
};

/** What a dialog shows. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIDialogOptions
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Title;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Message;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText ConfirmText;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText CancelText;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIButtonVariant ConfirmVariant = ENorvaSettingsCoreUIButtonVariant::Primary;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIButtonVariant CancelVariant = ENorvaSettingsCoreUIButtonVariant::Secondary;
	/** Only the confirm button. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bConfirmOnly = false;
	/** Focus starts on the confirm button. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bFocusConfirm = false;
	/** Length of an answer countdown; 0 for none. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float CountdownSeconds = 0.f;
	/** The answer given when the countdown ends. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIDialogResult TimeoutResult = ENorvaSettingsCoreUIDialogResult::Cancelled;
	/** Visible countdown text with {Seconds}, the whole seconds left rounded up; empty uses the dialog's own. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText CountdownFormat;
	/** The spoken form of the countdown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText CountdownSpokenFormat;
};

USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIToastOptions
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Message;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIToastKind Kind = ENorvaSettingsCoreUIToastKind::Info;
};

/** One input prompt of the prompt bar. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIPromptEntry
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FName Id;
	/** The key shown for gamepad, and for keyboard and mouse. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FKey GamepadKey;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FKey KeyboardKey;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText Label;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bEnabled = true;
	/** A second key shown in the same prompt. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FKey SecondGamepadKey;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FKey SecondKeyboardKey;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 Priority = 0;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bAlwaysShown = false;
	/** Other labels this prompt may show. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) TArray<FText> ReservedLabels;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bKeepPlace = false;
};

/** The measured screen area a layout works in. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIArea
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector2D Size = FVector2D(0.0, 0.0);
	/** The size in layout units. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FVector2D LayoutSize = FVector2D(0.0, 0.0);
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float Scale = 1.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RegionWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RegionAspect = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIWidthClass Width = ENorvaSettingsCoreUIWidthClass::Wide;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIHeightClass Height = ENorvaSettingsCoreUIHeightClass::Tall;
};

/** What a layout template is told about the situation. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUITemplateContext
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) FNorvaSettingsCoreUIArea Area;
	/** The screen is at its category level. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCategoryLevel = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTouch = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 PlayerCount = 1;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIDrawerSide DockSide = ENorvaSettingsCoreUIDrawerSide::Right;
	/** A preview is shown. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bHasPreview = false;
	/** Search is open. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bSearch = false;
	/** The player is typing. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTyping = false;
	/** The on-screen keyboard is open. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bKeyboard = false;
};

/** How a layout template arranges a category screen. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUITemplateTraits
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUINavigationKind Navigation = ENorvaSettingsCoreUINavigationKind::Tabs;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUISwitcherStyle SwitcherStyle = ENorvaSettingsCoreUISwitcherStyle::Full;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bNavigationOnTitleLine = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTwoLevels = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bStartAtCategories = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText BackToCategoriesLabel;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) FText CloseLabel;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bResetNamesCategory = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bOptionDots = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIDetailForm DetailForm = ENorvaSettingsCoreUIDetailForm::Panel;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 DetailLines = 2;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bDetailFacts = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bPreviewColumn = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float PreviewWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIHeaderStyle Header = ENorvaSettingsCoreUIHeaderStyle::Display;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bShowTitle = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCategoryTitle = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bListPanel = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCategoryPrompt = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bBadgeInFooter = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCompactNavigation = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bCompactTabs = false;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 TileColumns = 4;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bTileSummaries = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float RowWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float ValueShare = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float FooterWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float HeaderWidth = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) int32 FooterLines = 2;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUIBackdropMode Backdrop = ENorvaSettingsCoreUIBackdropMode::Full;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) float BackdropEdgeExtent = 0.f;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) bool bPausesGame = true;
	UPROPERTY(EditAnywhere, BlueprintReadWrite) ENorvaSettingsCoreUISearchEntryForm SearchEntryForm = ENorvaSettingsCoreUISearchEntryForm::Field;
};

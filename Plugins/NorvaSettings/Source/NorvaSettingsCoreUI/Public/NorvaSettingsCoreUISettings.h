#pragma once
// The framework's project settings (Project Settings > Plugins > Norva
// Settings Core UI): where the theme comes from, the layout and density of
// category screens, the classes that replace the built-in dialog, toast,
// templates and game voice, how screens are layered, how input and pausing
// behave around them, Common UI hosting and the on-screen keyboard rows.
// Read from the class default object; nothing writes it at run time.

#include "CoreMinimal.h"
#include "Blueprint/UserWidget.h"
#include "Engine/DeveloperSettings.h"
#include "NorvaSettingsCoreUITypes.h"
#include "Theme/NorvaSettingsCoreUITheme.h"
#include "Narration/NorvaSettingsCoreUINarrationProvider.h"
#include "NorvaSettingsCoreUISettings.generated.h"

class UNorvaSettingsCoreUIDialog;
class UNorvaSettingsCoreUIToast;

/** Where the project theme comes from. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIThemeSource : uint8
{
	/** The theme shared by every Norva product: norva.ui.theme, then [NorvaUI] Theme. */
	Shared,
	/** The preset named in Theme Preset. */
	Preset,
	/** The asset in Theme. */
	Asset,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIScreenLayer : uint8
{
	/** Each player's screens on that player's part of the viewport. */
	Player,
	/** Each player's screens over the whole viewport. */
	Viewport,
};

/** How input is given back when the last screen closes. */
UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIInputRestore : uint8
{
	/** The cursor and mouse settings saved when the first screen opened. */
	Previous,
	GameOnly,
	GameAndUI,
	/** Nothing: the game restores input itself. */
	Custom,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUIPausing : uint8
{
	/** Screens that ask to pause the game pause only a standalone game. */
	StandaloneOnly,
	Never,
};

UENUM(BlueprintType)
enum class ENorvaSettingsCoreUICommonUIMode : uint8
{
	/** Host screens in Common UI when the game's viewport client is Common UI's. */
	Auto,
	Off,
};

/** Rows of the on-screen keyboard for one culture. */
USTRUCT(BlueprintType)
struct FNorvaSettingsCoreUIKeyboardRows
{
	GENERATED_BODY()

	/** One string per keyboard row, its characters in order. */
	UPROPERTY(EditAnywhere, BlueprintReadWrite)
	TArray<FString> Rows;
};

UCLASS(Config = Game, DefaultConfig, meta = (DisplayName = "Norva Settings Core UI"))
class UNorvaSettingsCoreUISettings : public UDeveloperSettings
{
	GENERATED_BODY()

public:
	UNorvaSettingsCoreUISettings();

	/** The class default object, which the engine loads from the game's configuration. */
	static const UNorvaSettingsCoreUISettings* Get();

	/**
	 * ViewportZOrder and AboveGameZOrder as the screens use them: a value out
	 * of ±NorvaSettingsCore::MaxProjectZOrder, which leaves room for the
	 * offsets added to it, is held at the bound and reported.
	 */
	int32 GetViewportZOrder() const;
	int32 GetAboveGameZOrder() const;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIThemeSource ThemeSource = ENorvaSettingsCoreUIThemeSource::Shared;

	/** The preset used when Theme Source is Preset. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly, meta = (GetOptions = "GetPresetOptions"))
	FName ThemePreset = FName("Ember");

	/** The theme asset used when Theme Source is Asset. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftObjectPtr<UNorvaSettingsCoreUITheme> Theme;

	/** Layout template of category screens; none uses Tabs. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly, meta = (GetOptions = "GetLayoutOptions"))
	FName Layout;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIDensity Density = ENorvaSettingsCoreUIDensity::Auto;

	/** The side the drawer layout and an edge backdrop dock to. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIDrawerSide DrawerSide = ENorvaSettingsCoreUIDrawerSide::Right;

	/** Replaces the built-in dialog. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsCoreUIDialog> DialogClass;

	/** Extra layout templates, and replacements of built-in ones, by layout id; an entry counts only while its class is set. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TMap<FName, TSoftClassPtr<UUserWidget>> TemplateClasses;

	/** Replaces the built-in toast. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsCoreUIToast> ToastClass;

	/** A list row focused because the pointer moved onto it is scrolled into view too. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	bool bScrollListsOnHover = false;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIScreenLayer ScreenLayer = ENorvaSettingsCoreUIScreenLayer::Player;

	/** Z order of the screen host in the viewport. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	int32 ViewportZOrder = 100;

	/** Z order while a screen asks to be shown above the game's own widgets. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	int32 AboveGameZOrder = 10000;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIInputRestore InputAfterScreens = ENorvaSettingsCoreUIInputRestore::Previous;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUIPausing Pausing = ENorvaSettingsCoreUIPausing::StandaloneOnly;

	/** The game's own narration voice; none means no Game voice. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UNorvaSettingsCoreUINarrationProvider> NarrationProviderClass;

	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	ENorvaSettingsCoreUICommonUIMode CommonUI = ENorvaSettingsCoreUICommonUIMode::Auto;

	/** The activatable widget that hosts the screens on a Common UI stack; empty uses the built-in host. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TSoftClassPtr<UUserWidget> CommonUIHostClass;

	/** The panel in that host's tree that receives the screens. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	FName CommonUIHostPanel;

	/** On-screen keyboard rows by culture name, used instead of the built-in rows for a matching culture. */
	UPROPERTY(Config, EditAnywhere, BlueprintReadOnly)
	TMap<FString, FNorvaSettingsCoreUIKeyboardRows> KeyboardLayouts;

	/** "Ember", "Paper", "Tactical", "Neon", "Glass", "HighContrast". */
	UFUNCTION(BlueprintPure)
	static TArray<FName> GetPresetOptions();

	/** "Tabs", "Rail", "Panel", "Hub", "Drawer", then the extra ids of Template Classes that have a class, sorted ignoring case. */
	UFUNCTION(BlueprintPure)
	static TArray<FName> GetLayoutOptions();
};

namespace NorvaSettingsCoreUI
{
/**
 * The setup problem (an error) for a class named in the project settings
 * that cannot be loaded; the caller then uses its built-in class. FieldLabel
 * says where the field is ("Plugins > Norva Settings Core UI > Dialog Class").
 */
void ReportMissingClass(const UObject* Context, const FString& ClassPath, const FText& FieldLabel);
} // namespace NorvaSettingsCoreUI

#pragma once
// The showcase's main and pause menus: a title, an optional subtitle and a
// column of menu entries with Select and Back prompts. The main menu is the
// full-screen form (a shade over the scene, one menu row per entry); the
// pause menu is the panel form (a raised panel of buttons over a dimmed
// backdrop). The entries come from the player's menu subsystem, which also
// runs the one the player picks.

#include "CoreMinimal.h"
#include "Menus/NorvaLabMenuTypes.h"
#include "Screens/NorvaSettingsCoreUIScreen.h"
#include "UObject/WeakObjectPtr.h"
#include "NorvaLabMenuListScreen.generated.h"

class UBorder;
class UNorvaLabMenuDefinition;
class UNorvaLabMenuGradient;
class UNorvaLabProduct;
class UNorvaSettingsCoreUIPromptBar;
class UPanelWidget;
class UTextBlock;

UCLASS(Abstract)
class UNorvaLabMenuListScreen : public UNorvaSettingsCoreUIScreen
{
	GENERATED_BODY()

public:
	/** The entries a menu of this kind lists before the menu subsystem expands and filters them. */
	virtual TArray<FNorvaLabMenuEntry> GetSourceEntries() const { return {}; }
	/** 0 for the main menu, 1 for the pause menu. */
	virtual uint8 GetMenuPlacement() const { return 0; }
	/** The product whose entries the menu shows; null for every product. */
	virtual UNorvaLabProduct* GetProductFilter() const { return nullptr; }
	virtual bool ShowsSceneShade() const { return false; }
	virtual float GetEntryWidth() const { return IsPanelForm() ? 440.f : 480.f; }
	virtual FText GetMenuTitle() const { return FText::GetEmpty(); }
	virtual FText GetMenuSubtitle() const { return FText::GetEmpty(); }
	/** A raised panel of buttons instead of full-screen rows. */
	virtual bool IsPanelForm() const { return false; }
	virtual FText GetBackLabel() const { return FText::GetEmpty(); }

	/** Takes the entries and makes one widget per entry. */
	void SetEntries(TArray<FNorvaLabMenuEntry> InEntries);
	/** Hands a copy of the entry to the menu subsystem; false without one or for an index outside the entries. */
	bool RunEntry(int32 Index);
	/** The entries the menu subsystem lists for this menu; empty without one. */
	TArray<FNorvaLabMenuEntry> CollectEntries() const;
	/** Collects the entries again and rebuilds only when they changed, keeping focus on the same entry; true when rebuilt. */
	virtual bool RefreshEntries();
	/** A prompt of the prompt bar: Back goes back, the rest run the focused entry. */
	bool HandlePrompt(FName Action);

	void BuildDefaultWidgetTree() override;
	void ApplyTheme(const FNorvaSettingsCoreUIThemeView& View) override;
	UWidget* GetFocusTarget() const override;
	void OnShown() override;
	void OnAreaChanged() override { RefreshTheme(); }

	const TArray<FNorvaLabMenuEntry>& GetEntries() const { return Entries; }
	const TArray<UWidget*>& GetEntryWidgets() const { return EntryWidgets; }
	UWidget* GetFocusedEntry() const { return FocusedEntry.Get(); }

	UPROPERTY(BlueprintReadOnly) UBorder* Backdrop = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaLabMenuGradient* SceneShade = nullptr;
	UPROPERTY(BlueprintReadOnly) UBorder* Panel = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* TitleText = nullptr;
	UPROPERTY(BlueprintReadOnly) UTextBlock* SubtitleText = nullptr;
	UPROPERTY(BlueprintReadOnly) UPanelWidget* EntryList = nullptr;
	UPROPERTY(BlueprintReadOnly) UNorvaSettingsCoreUIPromptBar* PromptBar = nullptr;

protected:
	/** The definition of the player's menu subsystem, else the project's. */
	UNorvaLabMenuDefinition* GetDefinition() const;

private:
	UWidget* MakeEntryWidget(int32 Index, const FNorvaLabMenuEntry& Entry);
	void SetPrompts();

	UPROPERTY(Transient) TArray<UWidget*> EntryWidgets;

	TArray<FNorvaLabMenuEntry> Entries;
	TWeakObjectPtr<UWidget> FocusedEntry;
	bool bBuilt = false;
};

UCLASS()
class UNorvaLabMainMenu : public UNorvaLabMenuListScreen
{
	GENERATED_BODY()

public:
	TArray<FNorvaLabMenuEntry> GetSourceEntries() const override;
	UNorvaLabProduct* GetProductFilter() const override;
	bool ShowsSceneShade() const override { return true; }
	FText GetMenuTitle() const override;
	FText GetMenuSubtitle() const override;
	FText GetBackLabel() const override;
	/** From the hub: back to it; at the start: into play; otherwise nothing (the main menu stays). Always handled. */
	bool HandleBack() override;

	/** The product the menu is for; null for all products. */
	TWeakObjectPtr<UNorvaLabProduct> Product;
	/** Opened from the hub: Back returns to it. */
	bool bFromHub = false;
	/** Back enters play. */
	bool bBackExplores = false;
};

UCLASS()
class UNorvaLabPauseMenu : public UNorvaLabMenuListScreen
{
	GENERATED_BODY()

public:
	UNorvaLabPauseMenu() { bPauseGame = true; }

	TArray<FNorvaLabMenuEntry> GetSourceEntries() const override;
	uint8 GetMenuPlacement() const override { return 1; }
	FText GetMenuTitle() const override;
	bool IsPanelForm() const override { return true; }
	FText GetBackLabel() const override;

protected:
	/** The gamepad's menu button closes the pause menu while it is on top. */
	FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent) override;
};

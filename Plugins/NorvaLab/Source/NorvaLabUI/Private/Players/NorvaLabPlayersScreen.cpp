/*
 * Shows one row per player slot and a two-player split choice, and lets a free gamepad join while
 * the screen is constructed. NativeConstruct registers an input pre-processor that hands key
 * presses to HandleJoinKey, and NativeDestruct takes it out again. BuildPanelContent fills
 * parallel arrays that share the slot index. Joining and removing change the game instance's local
 * players and then call RefreshSlots, which reads the player count afresh instead of keeping its
 * own. The split choice goes straight into the in-memory map settings.
 */
#include "Players/NorvaLabPlayersScreen.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/VerticalBox.h"
#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "Framework/Application/IInputProcessor.h"
#include "Framework/Application/SlateApplication.h"
#include "GameFramework/PlayerController.h"
#include "GameMapsSettings.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "Input/Events.h"
#include "Kismet/GameplayStatics.h"
#include "Menus/NorvaLabMenuRow.h"
#include "NorvaSettingsCoreInputDeviceSubsystem.h"
#include "Widgets/NorvaSettingsCoreUIButton.h"
#include "Widgets/NorvaSettingsCoreUIPlayerBadge.h"
#include "Widgets/NorvaSettingsCoreUIText.h"
#include "Widgets/NorvaSettingsCoreUIWidgetFunctions.h"

#define LOCTEXT_NAMESPACE "NorvaLabPlayersScreen"

namespace
{
// SlotCount sets how many rows are drawn and MaxPlayers caps joining. Raising only MaxPlayers
// would let in players who have no row and so no Remove button.
constexpr int32 SlotCount = 4;
constexpr int32 MaxPlayers = 4;

/** Sees key presses before any widget, for as long as its screen lives. */
class FNorvaLabJoinProcessor : public IInputProcessor
{
public:
	explicit FNorvaLabJoinProcessor(UNorvaLabPlayersScreen* InScreen) : Screen(InScreen) {}

	void Tick(const float, FSlateApplication&, TSharedRef<ICursor>) override {}
	bool HandleKeyDownEvent(FSlateApplication&, const FKeyEvent& InKeyEvent) override
	{
		UNorvaLabPlayersScreen* Owner = Screen.Get();
		// True consumes the key, so the press that seated a player does not also activate a
		// widget. False lets it travel on.
		return Owner && Owner->HandleJoinKey(InKeyEvent);
	}
	const TCHAR* GetDebugName() const override { return TEXT("NorvaLabJoin"); }

private:
	// Weak, because Slate holds a shared reference to the processor that keeps no UObject alive.
	// Once the screen is gone Get returns null and keys pass through.
	TWeakObjectPtr<UNorvaLabPlayersScreen> Screen;
};

FName VerticalId() { return FName(TEXT("Vertical")); }
FName HorizontalId() { return FName(TEXT("Horizontal")); }
} // namespace

FText UNorvaLabPlayersScreen::GetPanelTitle() const { return LOCTEXT("Title", "Players"); }

void UNorvaLabPlayersScreen::NativeConstruct()
{
	Super::NativeConstruct();
	// Construct runs again each time the screen comes back into a tree: one registration only.
	if (!JoinProcessor && FSlateApplication::IsInitialized())
	{
		JoinProcessor = MakeShared<FNorvaLabJoinProcessor>(this);
		FSlateApplication::Get().RegisterInputPreProcessor(JoinProcessor);
	}
}

void UNorvaLabPlayersScreen::NativeDestruct()
{
	if (JoinProcessor && FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().UnregisterInputPreProcessor(JoinProcessor);
	}
	// Reset even when Slate is already gone, so that a later NativeConstruct finds null and
	// registers a new processor.
	JoinProcessor.Reset();
	Super::NativeDestruct();
}

void UNorvaLabPlayersScreen::BuildPanelContent(UVerticalBox* InContent)
{
	// The delegates below capture the screen weakly, so a late click or value change after its
	// destruction does nothing.
	TWeakObjectPtr<UNorvaLabPlayersScreen> WeakThis(this);
	for (int32 Index = 0; Index < SlotCount; ++Index)
	{
		USizeBox* Row = WidgetTree->ConstructWidget<USizeBox>(USizeBox::StaticClass());
		NorvaSettingsCoreUI::AddToVerticalBox(InContent, Row, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
		SlotRows.Add(Row);
		UHorizontalBox* Box = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass());
		Row->SetContent(Box);

		UNorvaSettingsCoreUIPlayerBadge* Badge =
			WidgetTree->ConstructWidget<UNorvaSettingsCoreUIPlayerBadge>(UNorvaSettingsCoreUIPlayerBadge::StaticClass());
		Badge->SetPlayerNumber(Index + 1);
		NorvaSettingsCoreUI::AddToHorizontalBox(Box, Badge, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Left, VAlign_Center);
		Badges.Add(Badge);

		UNorvaSettingsCoreUIText* Text = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass());
		NorvaSettingsCoreUI::AddToHorizontalBox(Box, Text, FMargin(0.f), ESlateSizeRule::Fill, HAlign_Fill, VAlign_Center);
		SlotTexts.Add(Text);

		UNorvaSettingsCoreUIButton* Remove = nullptr;
		// Row 0 gets no button: the first player cannot be removed from here.
		if (Index > 0)
		{
			Remove = CreateWidget<UNorvaSettingsCoreUIButton>(WidgetTree, UNorvaSettingsCoreUIButton::StaticClass());
		}
		if (Remove)
		{
			Remove->SetOwningPlayerIndex(OwningPlayerIndex);
			Remove->SetVariant(ENorvaSettingsCoreUIButtonVariant::Danger);
			Remove->SetLabel(LOCTEXT("Remove", "Remove"));
			// Index is a position and not a player: the click removes whoever holds that position
			// at that moment. With three players, removing index 1 moves the last one from index 2
			// to 1, and the same button then stands for them.
			Remove->OnClickedNative.AddLambda([WeakThis, Index]() {
				if (UNorvaLabPlayersScreen* Screen = WeakThis.Get())
				{
					Screen->RemovePlayer(Index);
				}
			});
			NorvaSettingsCoreUI::AddToHorizontalBox(Box, Remove, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Right, VAlign_Center);
		}
		// Added even when null, as for row 0, so that RemoveButtons keeps the same indices as
		// SlotTexts.
		RemoveButtons.Add(Remove);
	}
	UNorvaSettingsCoreUIButton::LinkNavigation(RemoveButtons, 1);

	SplitRow = CreateWidget<UNorvaLabStepperRow>(WidgetTree, UNorvaLabStepperRow::StaticClass(), FName(TEXT("SplitRow")));
	if (SplitRow)
	{
		SplitRow->SetOwningPlayerIndex(OwningPlayerIndex);
		// Read from the same default object that HandleSplitChanged writes, so a rebuilt screen
		// starts on the layout now in force.
		const bool bVertical = GetDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout == ETwoPlayerSplitScreenType::Vertical;
		SplitRow->SetOptions(FName(TEXT("TwoPlayerSplit")), LOCTEXT("TwoPlayerSplit", "Two-Player Split"), {HorizontalId(), VerticalId()},
			{LOCTEXT("Horizontal", "Horizontal"), LOCTEXT("Vertical", "Vertical")}, bVertical ? VerticalId() : HorizontalId());
		SplitRow->OnValueChangedNative.AddLambda([WeakThis](UNorvaSettingsCoreUIRow*) {
			if (UNorvaLabPlayersScreen* Screen = WeakThis.Get())
			{
				Screen->HandleSplitChanged();
			}
		});
		NorvaSettingsCoreUI::AddToVerticalBox(InContent, SplitRow, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	}

	UNorvaSettingsCoreUIText* Note = WidgetTree->ConstructWidget<UNorvaSettingsCoreUIText>(UNorvaSettingsCoreUIText::StaticClass(), FName(TEXT("MouseNote")));
	Note->SetText(LOCTEXT("MouseNote", "Only player 1 uses the mouse."));
	NorvaSettingsCoreUI::AddToVerticalBox(InContent, Note, FMargin(0.f), ESlateSizeRule::Automatic, HAlign_Fill, VAlign_Fill);
	MouseNote = Note;

	// The rows have neither text nor the right button visibility until this call.
	RefreshSlots();
}

void UNorvaLabPlayersScreen::ApplyTheme(const FNorvaSettingsCoreUIThemeView& View)
{
	Super::ApplyTheme(View);
	const float D = View.DensityScale;
	for (UTextBlock* Text : SlotTexts)
	{
		NorvaSettingsCoreUI::StyleText(Text, View, ENorvaSettingsCoreUITextRole::Body, ENorvaSettingsCoreUIColorRole::Text, 1.f);
		if (UHorizontalBoxSlot* Slot = Text ? Cast<UHorizontalBoxSlot>(Text->Slot) : nullptr)
		{
			Slot->SetPadding(FMargin(View.GetSizes().Space4 * D, 0.f, View.GetSizes().Space4 * D, 0.f));
		}
	}
	NorvaSettingsCoreUI::StyleText(MouseNote, View, ENorvaSettingsCoreUITextRole::Caption, ENorvaSettingsCoreUIColorRole::TextMuted, 1.f);
	for (USizeBox* Row : SlotRows)
	{
		if (Row)
		{
			// A minimum and not a fixed height: rows without a button stay as tall as the others,
			// yet larger text can still stretch a row.
			Row->SetMinDesiredHeight(View.GetSizes().RowHeight * D);
		}
	}
}

// Picks the first Remove button that is not collapsed. With two players that is the one in row 1;
// with a single player all are collapsed and the split row takes the focus.
UWidget* UNorvaLabPlayersScreen::GetFocusTarget() const
{
	for (UNorvaSettingsCoreUIButton* Button : RemoveButtons)
	{
		if (Button && Button->GetVisibility() != ESlateVisibility::Collapsed)
		{
			return Button;
		}
	}
	return SplitRow ? static_cast<UWidget*>(SplitRow) : Super::GetFocusTarget();
}

void UNorvaLabPlayersScreen::RefreshSlots()
{
	const ULocalPlayer* Owner = GetOwningLocalPlayer();
	const UGameInstance* GameInstance = Owner ? Owner->GetGameInstance() : nullptr;
	// Without a game instance the count falls back to 1, so row 0 still reads as taken. With a
	// count of 2, rows 0 and 1 are taken and rows 2 and 3 show the join prompt.
	const int32 PlayerCount = GameInstance ? GameInstance->GetNumLocalPlayers() : 1;
	for (int32 Index = 0; Index < SlotTexts.Num(); ++Index)
	{
		const bool bHasPlayer = Index < PlayerCount;
		FText Text = LOCTEXT("Join", "Press any button on a free controller to join.");
		if (bHasPlayer && Index > 0)
		{
			Text = LOCTEXT("Controller", "Controller");
		}
		else if (bHasPlayer)
		{
			// Only the first player's input method is looked up, since HandleJoinKey seats the
			// others by a gamepad key. Without the device subsystem the text falls back to
			// keyboard and mouse.
			const ULocalPlayer* First = GameInstance ? GameInstance->GetLocalPlayerByIndex(0) : nullptr;
			const UNorvaSettingsCoreInputDeviceSubsystem* Devices = UNorvaSettingsCoreInputDeviceSubsystem::Get(First);
			Text = Devices && Devices->GetInputMethod() == ENorvaSettingsCoreInputMethod::Gamepad ? LOCTEXT("Controller", "Controller")
																									: LOCTEXT("KeyboardMouse", "Keyboard and mouse");
		}
		if (SlotTexts[Index])
		{
			SlotTexts[Index]->SetText(Text);
		}
		if (UNorvaSettingsCoreUIButton* Remove = RemoveButtons.IsValidIndex(Index) ? RemoveButtons[Index] : nullptr)
		{
			// Collapsed and not Hidden, because GetFocusTarget skips exactly the collapsed
			// buttons.
			Remove->SetVisibility(bHasPlayer && Index > 0 ? ESlateVisibility::Visible : ESlateVisibility::Collapsed);
		}
	}
}

// Returns true only when a player was created. Each refusal returns false, so the gamepad of a
// player who is already seated keeps working the menu.
bool UNorvaLabPlayersScreen::HandleJoinKey(const FKeyEvent& KeyEvent)
{
	const FKey Key = KeyEvent.GetKey();
	// Stick and trigger axes and the repeats of a held button are ignored, so only a fresh button
	// press can join.
	if (!Key.IsGamepadKey() || Key.IsAnalog() || KeyEvent.IsRepeat())
	{
		return false;
	}
	ULocalPlayer* Owner = GetOwningLocalPlayer();
	UGameInstance* GameInstance = Owner ? Owner->GetGameInstance() : nullptr;
	if (!GameInstance)
	{
		return false;
	}
	// Players are told apart by platform user, not by device: a second device mapped to a seated
	// user is refused in the loop below.
	const FPlatformUserId User = IPlatformInputDeviceMapper::Get().GetUserForInputDevice(KeyEvent.GetInputDeviceId());
	if (!User.IsValid() || GameInstance->GetNumLocalPlayers() >= MaxPlayers)
	{
		return false;
	}
	for (const ULocalPlayer* Player : GameInstance->GetLocalPlayers())
	{
		if (Player && Player->GetPlatformUserId() == User)
		{
			return false;
		}
	}
	FString Error;
	// The last argument asks for a player controller along with the local player.
	const ULocalPlayer* Joined = GameInstance->CreateLocalPlayer(User, Error, true);
	RefreshSlots();
	return Joined != nullptr;
}

void UNorvaLabPlayersScreen::RemovePlayer(int32 SlotIndex)
{
	ULocalPlayer* Owner = GetOwningLocalPlayer();
	UGameInstance* GameInstance = Owner ? Owner->GetGameInstance() : nullptr;
	ULocalPlayer* Player = GameInstance && SlotIndex > 0 ? GameInstance->GetLocalPlayerByIndex(SlotIndex) : nullptr;
	// The owner is checked as well as slot 0, because the screen may belong to a player at a
	// higher index, who would otherwise lose the player behind their own open screen.
	if (!Player || Player == Owner)
	{
		return;
	}
	if (APlayerController* Controller = Player->PlayerController.Get())
	{
		// This route starts from the controller and, with true, destroys its pawn too. A local
		// player without a controller cannot take it and is removed from the game instance
		// directly.
		UGameplayStatics::RemovePlayer(Controller, true);
	}
	else
	{
		GameInstance->RemoveLocalPlayer(Player);
	}
	RefreshSlots();
}

// An id other than Vertical selects the horizontal layout.
void UNorvaLabPlayersScreen::HandleSplitChanged()
{
	if (!SplitRow)
	{
		return;
	}
	// The class default object is what the viewport lays players out from; nothing is written to configuration.
	GetMutableDefault<UGameMapsSettings>()->TwoPlayerSplitscreenLayout =
		SplitRow->GetSelectedId() == VerticalId() ? ETwoPlayerSplitScreenType::Vertical : ETwoPlayerSplitScreenType::Horizontal;
}

#undef LOCTEXT_NAMESPACE

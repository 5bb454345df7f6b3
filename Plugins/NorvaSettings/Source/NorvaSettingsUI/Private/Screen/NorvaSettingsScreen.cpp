/*
 * Builds and runs the settings screen: it turns a player's settings collection into categories,
 * rows, section headings and previews. OnShown binds to the player's settings subsystem and
 * OnClosed lets go of it. In between, a changed value leads to a light refresh, or to a full one
 * when the set of conditionally shown settings changed with it. Categories with nothing to show
 * are left out, so CategoryIndices maps screen positions to collection positions and has to be
 * rebuilt along with the categories. Answers about which settings are shown are remembered in one
 * static memo while a FShownSettingsPass lives.
 */
#include "Screen/NorvaSettingsScreen.h"

#include "Bindings/NorvaSettingControlBindings.h"

#include "Blueprint/WidgetTree.h"
#include "Components/HorizontalBox.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/ScrollBox.h"
#include "Components/ScrollBoxSlot.h"
#include "Components/SizeBox.h"
#include "Components/SizeBoxSlot.h"
#include "Components/VerticalBox.h"
#include "Components/VerticalBoxSlot.h"
#include "Definitions/NorvaSettingKinds.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Description/NorvaSettingsCostBlock.h"
#include "Description/NorvaSettingsVideoMemoryMeter.h"
#include "Internationalization/Internationalization.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Narration/NorvaSettingsCoreUINarrationPhrases.h"
#include "NorvaSettingsCoreKeyNames.h"
#include "NorvaSettingsCoreKeyboardLayout.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "NorvaSettingsCoreUISettings.h"
#include "NorvaSettingsUIProjectSettings.h"
#include "NorvaSettingsUISubsystem.h"
#include "Previews/NorvaSettingsPreview.h"
#include "Profiles/NorvaSettingsProfileChip.h"
#include "Rows/NorvaSettingsKeyMappingRow.h"
#include "Rows/NorvaSettingsRow.h"
#include "Rows/NorvaSettingsRowClasses.h"
#include "Screen/NorvaSettingsScreenList.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "Templates/UnrealTemplate.h"
#include "UObject/UObjectGlobals.h"
#include "Widgets/NorvaSettingsCoreUIText.h"

#define LOCTEXT_NAMESPACE "NorvaSettingsScreen"


namespace NorvaSettingsUI
{
namespace
{
// Remembers, for the length of a pass, whether each setting is shown, so that categories, rows and
// prompts do not ask the view again for the same setting.
struct FShownSettingsMemo
{
	// Counts the passes alive now. Passes may nest, and the answers are dropped when the last one
	// ends.
	int32 Passes = 0;
	/** The view the answers are of. */
	const FNorvaSettingsPlayerView* View = nullptr;
	TMap<const UNorvaSetting*, bool> Shown;
};
// One memo serves every screen in the process. No lock guards it, so passes and questions must
// stay on one thread.
FShownSettingsMemo& ShownSettingsMemo()
{
	static FShownSettingsMemo Memo;
	return Memo;
}
} // namespace

FShownSettingsPass::FShownSettingsPass() { ++ShownSettingsMemo().Passes; }

FShownSettingsPass::~FShownSettingsPass()
{
	FShownSettingsMemo& Memo = ShownSettingsMemo();
	// Only the outermost pass clears the memo. With OnShown's pass around one from RunRefreshAll
	// the count goes 2, 1, 0, and the answers survive the inner end.
	if (--Memo.Passes == 0)
	{
		Memo.Shown.Empty();
		Memo.View = nullptr;
	}
}

// Outside a pass the view is asked each time and nothing is stored, because no destructor would
// come to drop a stale answer.
bool IsShownSetting(const FNorvaSettingsPlayerView& View, const UNorvaSetting* Setting)
{
	FShownSettingsMemo& Memo = ShownSettingsMemo();
	if (Memo.Passes == 0)
	{
		return View.IsSettingVisible(Setting);
	}
	// The memo holds the answers of one view at a time. A question about another player's view
	// starts it over, since the same setting may be shown for one player and hidden for another.
	if (Memo.View != &View)
	{
		Memo.View = &View;
		Memo.Shown.Empty();
	}
	if (const bool* Known = Memo.Shown.Find(Setting))
	{
		return *Known;
	}
	const bool bShown = View.IsSettingVisible(Setting);
	Memo.Shown.Add(Setting, bShown);
	return bShown;
}

// Needed when something changes while a pass is still alive; without it the rest of that pass
// would go on with the old answers. The pass count stays as it is.
void ForgetShownSettings() { ShownSettingsMemo().Shown.Empty(); }
} // namespace NorvaSettingsUI

namespace
{
/** The working state of one list build. */
struct FRowListBuilder
{
	UNorvaSettingsScreen* Screen = nullptr;
	UWidgetTree* Tree = nullptr;
	UScrollBox* List = nullptr;
	// Collected once per build and used for each row, as the project layer loads its classes when
	// it is collected.
	TArray<FNorvaSettingsRowClassLayer> Layers;
	UNorvaSettingsSubsystem* Settings = nullptr;
	int32 PlayerIndex = 0;
	FNorvaSettingsCoreUIThemeView View;
	// Optional: ConfigureRow skips the binding when it is unset.
	TFunction<void(UNorvaSettingsRow*)> BindRequests;

	// The rows BuildRows hands back to its caller. Column title rows are kept apart in
	// ColumnTitleRows and are not handed back.
	TArray<UNorvaSettingsRow*> Rows;
	TArray<UNorvaSettingsRow*> ColumnTitleRows;
	TArray<FNorvaSettingsScreenSection> Sections;
	TArray<FNorvaSettingsScreenPreviewGroup> Groups;

	float Scale() const { return View.DensityScale; }
	const FNorvaSettingsCoreUISizes& Sizes() const { return View.GetSizes(); }

	// TopGap is given before density scaling and is scaled here, so callers pass a plain size such
	// as Space5. At a density of 1.5 a gap of 20 becomes 30.
	UNorvaSettingsCoreUIText* AddHeading(const FText& Text, float TopGap)
	{
		UNorvaSettingsCoreUIText* Heading = Tree->ConstructWidget<UNorvaSettingsCoreUIText>();
		Heading->SetText(Text);
		Heading->SetRoles(ENorvaSettingsCoreUITextRole::Heading, ENorvaSettingsCoreUIColorRole::TextMuted);
		NorvaSettingsCoreUI::AddToScrollBox(
			List, Heading, FMargin(Sizes().Space5 * Scale(), TopGap * Scale(), 0.f, Sizes().Space2 * Scale()));
		return Heading;
	}

	// Gives the row its player context before its requests are bound and before it enters the
	// list. Adding it to Rows is what gets it returned from BuildRows.
	void ConfigureRow(UNorvaSettingsRow* Row)
	{
		FNorvaSettingsRowContext Context;
		Context.PlayerSettings = Settings;
		Context.PlayerIndex = PlayerIndex;
		Row->InitRow(Context);
		if (BindRequests)
		{
			BindRequests(Row);
		}
		NorvaSettingsCoreUI::AddToScrollBox(List, Row, FMargin(0.f, 0.f, 0.f, Sizes().RowGap * Scale()));
		Rows.Add(Row);
	}

	// Makes the row of one setting, or returns null when no row class fits. That case is reported
	// with the setting's name and kind, and the build goes on without the setting.
	UNorvaSettingsRow* CreateSettingRow(UNorvaSetting* Setting)
	{
		UClass* RowClass = NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass());
		if (!RowClass)
		{
			NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Warning,
				FText::Format(LOCTEXT("NoRowClass", "Norva Settings: the settings screen has no row for '{0}', a {1}, so the setting is not shown."),
					Setting->GetDisplayNameOrTag(), Setting->GetKindName()),
				FText::Format(LOCTEXT("NoRowClassFix",
								  "Give the kind ({0}) a row in Row Classes: Project Settings > Plugins > Norva Settings Screen, or your settings screen's class defaults."),
					FText::FromString(Setting->GetClass()->GetName())));
			return nullptr;
		}
		UNorvaSettingsSettingRow* Row = Tree->ConstructWidget<UNorvaSettingsSettingRow>(RowClass);
		if (!Row)
		{
			return nullptr;
		}
		// The setting goes in before ConfigureRow, so InitRow already finds it on the row.
		Row->SetShownSetting(Setting);
		ConfigureRow(Row);
		return Row;
	}

	/** The column titles, the headings and one row per control; false when the key list shows nothing. */
	bool AddKeyMappingBlock(UNorvaSetting* Setting)
	{
		FNorvaSettingsPlayerView* PlayerView = Settings ? Settings->GetPlayerView() : nullptr;
		if (!PlayerView || !NorvaSettingsUI::IsShownSetting(*PlayerView, Setting))
		{
			return false;
		}
		// The message stands in for the table and counts as content, hence true.
		// HandleControlsChanged fills in the keys later through a refresh.
		if (!Settings->AreControlsReady())
		{
			AddHeading(LOCTEXT("ControlsNotReady", "Key bindings appear once the game has started for this player."), Sizes().Space4);
			return true;
		}
		const TArray<FNorvaSettingsControlRow> Controls = Settings->GetControlRows();
		if (Controls.Num() == 0)
		{
			// Column titles over no keys would only leave an empty table.
			return false;
		}
		UClass* RowClass = NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsKeyMappingRow::StaticClass());
		if (!RowClass)
		{
			// Unlike other kinds, a key list always has a row class: when the layers offer none
			// that fits, the plain one is used.
			RowClass = UNorvaSettingsKeyMappingRow::StaticClass();
		}
		// The title row has the same class as the key rows, so a custom class also shapes its own
		// titles. It bypasses ConfigureRow and therefore gets no request handlers and no place in
		// Rows.
		if (UNorvaSettingsKeyMappingRow* Titles = Tree->ConstructWidget<UNorvaSettingsKeyMappingRow>(RowClass))
		{
			Titles->bColumnTitles = true;
			Titles->SetIsFocusable(false);
			Titles->Refresh();
			FNorvaSettingsRowContext Context;
			Context.PlayerSettings = Settings;
			Context.PlayerIndex = PlayerIndex;
			Titles->InitRow(Context);
			NorvaSettingsCoreUI::AddToScrollBox(List, Titles, FMargin(0.f));
			ColumnTitleRows.Add(Titles);
		}
		FText LastHeading;
		bool bFirst = true;
		for (const FNorvaSettingsControlRow& Control : Controls)
		{
			// Headings follow neighbours, not a grouping: controls in the categories Move, Move,
			// Fight, Move give three headings, the last one Move again. Controls of one category
			// must therefore arrive side by side to share a heading.
			if (bFirst || !Control.DisplayCategory.EqualTo(LastHeading))
			{
				AddHeading(Control.DisplayCategory, bFirst ? Sizes().Space1 : Sizes().Space5);
				LastHeading = Control.DisplayCategory;
			}
			bFirst = false;
			if (UNorvaSettingsKeyMappingRow* Row = Tree->ConstructWidget<UNorvaSettingsKeyMappingRow>(RowClass))
			{
				ConfigureRow(Row);
				// The control is set after ConfigureRow, so InitRow runs before the row knows its
				// mapping.
				Row->SetControlRow(Control);
			}
		}
		return true;
	}

	// Puts an empty, collapsed holder right after the row and records the pair in the group of
	// that preview class. PlacePreviews later decides which holder of the group shows the preview.
	void AddPreviewHolder(UNorvaSetting* Setting, UNorvaSettingsRow* Row)
	{
		UClass* PreviewClass = Setting->PreviewWidget.TryLoadClass<UNorvaSettingsPreview>();
		if (!PreviewClass || PreviewClass->HasAnyClassFlags(CLASS_Abstract))
		{
			NorvaSettingsCore::ReportSetupProblem(Setting, EMessageSeverity::Warning,
				FText::Format(LOCTEXT("BadPreviewClass",
								  "Norva Settings: the Preview Widget of '{0}' ({1}) is not a class of Norva Settings Preview that can be made, so no preview shows after it."),
					Setting->GetDisplayNameOrTag(), FText::FromString(Setting->PreviewWidget.ToString())),
				LOCTEXT("BadPreviewClassFix", "Pick a C++ or Blueprint subclass of Norva Settings Preview that is not abstract, or clear Preview Widget."));
			return;
		}
		USizeBox* Holder = Tree->ConstructWidget<USizeBox>();
		Holder->SetVisibility(ESlateVisibility::Collapsed);
		NorvaSettingsCoreUI::AddToScrollBox(List, Holder, FMargin(0.f, 0.f, 0.f, Sizes().RowGap * Scale()));
		// Settings that name the same class share one preview widget. Two settings with the same
		// preview give one group with two entries, two holders and one preview, which starts out
		// in the first holder.
		FNorvaSettingsScreenPreviewGroup* Group = Groups.FindByPredicate(
			[PreviewClass](const FNorvaSettingsScreenPreviewGroup& Candidate)
			{ return Candidate.Preview.IsValid() && Candidate.Preview->GetClass() == PreviewClass; });
		if (!Group)
		{
			UNorvaSettingsPreview* Preview = Tree->ConstructWidget<UNorvaSettingsPreview>(PreviewClass);
			if (!Preview)
			{
				return;
			}
			Preview->SetOwningPlayerIndex(PlayerIndex);
			Preview->PlayerSettings = Settings;
			if (USizeBoxSlot* Slot = Cast<USizeBoxSlot>(Holder->AddChild(Preview)))
			{
				Slot->SetHorizontalAlignment(HAlign_Center);
				Slot->SetVerticalAlignment(VAlign_Top);
			}
			// The pointer into Groups stays valid until the entry is added below, because nothing
			// else is added to Groups in between.
			Group = &Groups.AddDefaulted_GetRef();
			Group->Preview = Preview;
		}
		Group->Entries.Add({Row, Holder});
	}
};

// A null row counts as not shown. A row has to pass both tests: its widget is not collapsed, and
// the row itself says it is visible.
bool IsListRowShown(const UNorvaSettingsCoreUIRow* Row)
{
	return Row && Row->GetVisibility() != ESlateVisibility::Collapsed && Row->IsRowVisible();
}

// Reads the size of the last layout, so a widget that has not been laid out yet gives 0. Callers
// have to cope with that value.
float LaidOutHeight(const UWidget* Widget) { return Widget ? static_cast<float>(Widget->GetCachedGeometry().GetLocalSize().Y) : 0.f; }
} // namespace

UNorvaSettingsScreen::UNorvaSettingsScreen()
{
	ScreenTitle = LOCTEXT("Title", "Settings");
	bPauseGame = true;
	// The order matters within each device: GetProfileHintKeys takes the first gamepad key and the
	// first other valid key of this list.
	ProfileKeys = {EKeys::Gamepad_LeftTrigger, EKeys::P};
}

void UNorvaSettingsScreen::NativeOnInitialized()
{
	// Auto is replaced by the project's choice before the base class initialises, so the base
	// already sees the final mode.
	if (SearchMode == ENorvaSettingsCoreUISearchMode::Auto)
	{
		SearchMode = UNorvaSettingsUIProjectSettings::Get()->SearchMode;
	}
	Super::NativeOnInitialized();
}

// Adds this screen's own widgets to the tree the base class made, which must therefore exist
// first. Each widget is made only while its member is empty, so one that is already set is kept
// and running this again adds no second copy.
void UNorvaSettingsScreen::BuildDefaultWidgetTree()
{
	Super::BuildDefaultWidgetTree();
	if (!WidgetTree)
	{
		return;
	}
	// The chip leads the header's actions.
	if (!ProfileChip && HeaderActions)
	{
		ProfileChip = WidgetTree->ConstructWidget<UNorvaSettingsProfileChip>(UNorvaSettingsProfileChip::StaticClass(), "ProfileChip");
		// Starts collapsed; UpdateProfileChip shows it once the player's subsystem says profiles
		// are enabled.
		ProfileChip->SetVisibility(ESlateVisibility::Collapsed);
		HeaderActions->InsertChildAt(0, ProfileChip);
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(ProfileChip->Slot))
		{
			Slot->SetVerticalAlignment(VAlign_Center);
		}
	}
	// Meter and cost block go above the facts, in the description's own column.
	UVerticalBox* Column = DescriptionStatus ? Cast<UVerticalBox>(DescriptionStatus->GetParent()) : nullptr;
	if (!Column)
	{
		return;
	}
	if (!VideoMemoryMeter)
	{
		VideoMemoryMeter = WidgetTree->ConstructWidget<UNorvaSettingsVideoMemoryMeter>(UNorvaSettingsVideoMemoryMeter::StaticClass(), "VideoMemoryMeter");
		VideoMemoryMeter->SetVisibility(ESlateVisibility::Collapsed);
		// Inserting at the index of DescriptionStatus pushes the status down. With the status at
		// 1, the meter takes 1 and the status moves to 2; the cost block then takes 2 and the
		// status 3, which gives meter, cost, status.
		Column->InsertChildAt(Column->GetChildIndex(DescriptionStatus), VideoMemoryMeter);
		if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(VideoMemoryMeter->Slot))
		{
			Slot->SetHorizontalAlignment(HAlign_Fill);
		}
	}
	if (!CostBlock)
	{
		CostBlock = WidgetTree->ConstructWidget<UNorvaSettingsCostBlock>(UNorvaSettingsCostBlock::StaticClass(), "CostBlock");
		CostBlock->SetVisibility(ESlateVisibility::Collapsed);
		Column->InsertChildAt(Column->GetChildIndex(DescriptionStatus), CostBlock);
		if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(CostBlock->Slot))
		{
			Slot->SetHorizontalAlignment(HAlign_Fill);
		}
	}
	// The band form's cost sits on the title's line, right of it.
	if (!CostBand && DescriptionTitle && DescriptionTitle->GetParent() == Column)
	{
		UHorizontalBox* TitleLine = WidgetTree->ConstructWidget<UHorizontalBox>(UHorizontalBox::StaticClass(), "DescriptionTitleLine");
		const int32 TitleIndex = Column->GetChildIndex(DescriptionTitle);
		// The new line takes the title's index and pushes the title one further. With the title at
		// 0, the line lands at 0 and the title at 1, until the title is taken out and put inside
		// the line.
		Column->InsertChildAt(TitleIndex, TitleLine);
		if (UVerticalBoxSlot* Slot = Cast<UVerticalBoxSlot>(TitleLine->Slot))
		{
			Slot->SetHorizontalAlignment(HAlign_Fill);
		}
		DescriptionTitle->RemoveFromParent();
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(TitleLine->AddChild(DescriptionTitle)))
		{
			Slot->SetPadding(FMargin(0.f));
			// The title fills the line and the cost takes only the width it needs, which keeps the
			// cost at the right edge.
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Fill));
			Slot->SetHorizontalAlignment(HAlign_Fill);
			Slot->SetVerticalAlignment(VAlign_Center);
		}
		CostBand = WidgetTree->ConstructWidget<UNorvaSettingsCostBlock>(UNorvaSettingsCostBlock::StaticClass(), "CostBand");
		CostBand->SetSingleLine(true);
		CostBand->SetVisibility(ESlateVisibility::Collapsed);
		if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(TitleLine->AddChild(CostBand)))
		{
			Slot->SetPadding(FMargin(0.f));
			Slot->SetSize(FSlateChildSize(ESlateSizeRule::Automatic));
			Slot->SetHorizontalAlignment(HAlign_Right);
			Slot->SetVerticalAlignment(VAlign_Center);
		}
	}
}

UNorvaSettingsSubsystem* UNorvaSettingsScreen::GetSettingsSubsystem() const
{
	return UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer());
}

// Prefers the bound subsystem and falls back to the owning player's. Categories can thus be built
// and opened by tag before Bind has run.
UNorvaSettingsSubsystem* UNorvaSettingsScreen::FindSettingsSubsystem() const
{
	if (UNorvaSettingsSubsystem* Bound = SettingsSubsystem.Get())
	{
		return Bound;
	}
	return UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer());
}

// Must be paired with Unbind; OnShown calls it only while no subsystem is bound, since a second
// call would add the listeners twice. Without a subsystem nothing is bound, and the next OnShown
// tries again.
void UNorvaSettingsScreen::Bind()
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer());
	if (!Settings)
	{
		return;
	}
	SettingsSubsystem = Settings;
	if (FNorvaSettingsPlayerView* View = Settings->GetPlayerView())
	{
		// The handle is kept because Unbind removes this listener by handle, while the dynamic
		// events are removed by object.
		ViewChangedHandle = View->OnSettingChanged.AddUObject(this, &UNorvaSettingsScreen::OnViewChanged);
	}
	Settings->OnControlsChanged.AddDynamic(this, &UNorvaSettingsScreen::HandleControlsChanged);
	Settings->OnInputMethodChanged.AddDynamic(this, &UNorvaSettingsScreen::HandleInputMethodChanged);
	Settings->OnSettingsApplied.AddDynamic(this, &UNorvaSettingsScreen::HandleSettingsApplied);
	Settings->OnConfirmationEnded.AddDynamic(this, &UNorvaSettingsScreen::HandleConfirmationEnded);
	Settings->OnSettingsAvailabilityChanged.AddDynamic(this, &UNorvaSettingsScreen::HandleAvailabilityChanged);
	Settings->OnServerValuesChanged.AddDynamic(this, &UNorvaSettingsScreen::HandleServerValuesChanged);
	Settings->OnProfilesChanged.AddDynamic(this, &UNorvaSettingsScreen::HandleProfilesChanged);

	// The culture and keyboard layout events are global and do not know the screen's lifetime, so
	// their lambdas hold it weakly and do nothing once it is gone.
	TWeakObjectPtr<UNorvaSettingsScreen> Weak(this);
	CultureChangedHandle = FInternationalization::Get().OnCultureChanged().AddLambda(
		[Weak]()
		{
			if (UNorvaSettingsScreen* Screen = Weak.Get())
			{
				Screen->RunRefreshAll();
			}
		});
	LayoutListenerHandle = NorvaSettingsCore::AddKeyboardLayoutListener(FSimpleDelegate::CreateLambda(
		[Weak]()
		{
			if (UNorvaSettingsScreen* Screen = Weak.Get())
			{
				// The key rows take their control data first, so the full refresh after it works
				// with current rows.
				Screen->RefreshKeyMappingRows();
				Screen->RunRefreshAll();
			}
		}));
}

void UNorvaSettingsScreen::Unbind()
{
	// Uses the subsystem that Bind remembered instead of looking it up again, so the listeners are
	// removed from the very object they were added to.
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	if (!Settings)
	{
		return;
	}
	if (FNorvaSettingsPlayerView* View = Settings->GetPlayerView())
	{
		View->OnSettingChanged.Remove(ViewChangedHandle);
	}
	ViewChangedHandle.Reset();
	FInternationalization::Get().OnCultureChanged().Remove(CultureChangedHandle);
	CultureChangedHandle.Reset();
	NorvaSettingsCore::RemoveKeyboardLayoutListener(LayoutListenerHandle);
	LayoutListenerHandle.Reset();
	Settings->OnControlsChanged.RemoveAll(this);
	Settings->OnInputMethodChanged.RemoveAll(this);
	Settings->OnSettingsApplied.RemoveAll(this);
	Settings->OnConfirmationEnded.RemoveAll(this);
	Settings->OnSettingsAvailabilityChanged.RemoveAll(this);
	Settings->OnServerValuesChanged.RemoveAll(this);
	Settings->OnProfilesChanged.RemoveAll(this);
	// Comes last, and marks the screen as unbound so that the next OnShown binds again.
	SettingsSubsystem.Reset();
}

void UNorvaSettingsScreen::OnShown()
{
	// A screen that is shown again while still bound keeps its listeners and does not refresh the
	// subsystem's values.
	if (!SettingsSubsystem.IsValid())
	{
		Bind();
		if (UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get())
		{
			Settings->RefreshValues();
		}
	}
	// One look at each setting's support for the whole building of the screen.
	const NorvaSettingsUI::FShownSettingsPass Pass;
	// Sets the baseline that later value changes are compared with. Without it, the first change
	// could look like a change of the shown set and cause a full refresh.
	UpdateShownSettings();
	Super::OnShown();
	SyncSearchItems();
	UpdateProfileChip();
}

void UNorvaSettingsScreen::OnClosed()
{
	// Runs before the base class closes, so the subsystem's events no longer reach the screen
	// while it is being taken down.
	VideoMemoryWatch.Stop();
	Unbind();
	Super::OnClosed();
}

void UNorvaSettingsScreen::OnAreaChanged()
{
	// The base class goes first; headings, previews and the chip are then fitted to the new area.
	Super::OnAreaChanged();
	UpdateSectionHeadings();
	UpdatePreviewRooms();
	UpdateProfileChip();
}

// The full refresh. It does not set bRefreshing itself: callers that a nested event could re-enter
// set the flag around it, as GuardedRefresh and OnViewChanged do. Callers for which search must
// follow run SyncSearchItems afterwards.
void UNorvaSettingsScreen::RunRefreshAll()
{
	const NorvaSettingsUI::FShownSettingsPass Pass;
	++RefreshCount;
	++FullRefreshCount;
	// Names and languages may have changed, so the accept labels are collected anew when the
	// prompts are next built.
	bAcceptLabelsKnown = false;
	UpdateShownSettings();
	RefreshAll();
}

// Returns true when the set of conditionally shown settings differs from the last call, and stores
// the new set. A second call without a change in between returns false, so a caller must act on
// the first true.
bool UNorvaSettingsScreen::UpdateShownSettings()
{
	TArray<const UNorvaSetting*> Shown;
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (const UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr)
	{
		// Only conditions on other values change with a value; a change of support comes as an availability event.
		for (const UNorvaSetting* Setting : Collection->GetAllSettings())
		{
			// Settings without a condition are left out of the list altogether; a value cannot
			// show or hide them.
			if (Setting && !Setting->VisibleWhen.IsEmpty() && NorvaSettingsUI::IsShownSetting(*View, Setting))
			{
				Shown.Add(Setting);
			}
		}
	}
	// Arrays are compared in order, and both were filled in collection order, so equal sets
	// compare equal. With no view the list is empty, which differs from any earlier list that was
	// not.
	if (Shown == ShownSettings)
	{
		return false;
	}
	ShownSettings = MoveTemp(Shown);
	bAcceptLabelsKnown = false;
	return true;
}

// The light refresh for a changed value while the shown set stayed the same: it redraws rows,
// badges, description, counter and notice without calling RefreshAll or touching search.
void UNorvaSettingsScreen::RefreshValues()
{
	++RefreshCount;
	RefreshRows();
	UpdateChangedCategories();
	RefreshDescription();
	RefreshPendingCounter();
	RefreshRestartNotice();
	// A binding that wrote another value from inside this refresh: its category's badge follows too.
	if (!ChangedSettings.IsEmpty())
	{
		UpdateChangedCategories();
	}
}

void UNorvaSettingsScreen::RefreshCategoriesAfterRowChange(UNorvaSettingsCoreUIRow* Row)
{
	// A changed value can only move the pending counts and summaries of the categories that hold it.
	const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Row);
	// A row that shows no single setting cannot be traced to its categories, so the base class
	// handles it.
	if (!SettingRow || !SettingRow->GetShownSetting())
	{
		Super::RefreshCategoriesAfterRowChange(Row);
		return;
	}
	ChangedSettings.AddUnique(SettingRow->GetShownSetting());
	UpdateChangedCategories();
}

// Recounts only the categories that hold a setting noted in ChangedSettings, then redraws the
// category items once, however many were updated.
void UNorvaSettingsScreen::UpdateChangedCategories()
{
	const TArray<const UNorvaSetting*> Changed = MoveTemp(ChangedSettings);
	// The list was moved out just above and is empty from here on. Changes noted during the work
	// below collect in it for the next call instead of being lost.
	ChangedSettings.Reset();
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (!View || Changed.IsEmpty())
	{
		return;
	}
	bool bUpdated = false;
	for (int32 Index = 0; Index < Categories.Num(); ++Index)
	{
		const FNorvaSettingsCategory* Category = FindCollectionCategory(Index);
		// Each category is tested on its own, so a setting listed in two categories updates both.
		const bool bHolds = Category && Category->Settings.ContainsByPredicate([&Changed](const UNorvaSetting* Setting) { return Changed.Contains(Setting); });
		if (bHolds)
		{
			// Indexing CategoryIndices needs no check here, because FindCollectionCategory
			// returned a category only after checking the same index.
			FillCategoryValues(Categories[Index], CategoryIndices[Index], *View);
			bUpdated = true;
		}
	}
	if (bUpdated)
	{
		RefreshCategoryItems();
	}
}

// Counts afresh instead of adjusting, so calling it again gives the same result. Of four entries,
// one null, one unchanged and two pending, the count is 2. An index outside the collection leaves
// Shown as it was.
void UNorvaSettingsScreen::FillCategoryValues(FNorvaSettingsCoreUICategory& Shown, int32 CollectionIndex, const FNorvaSettingsPlayerView& View) const
{
	const UNorvaSettingsCollection* Collection = View.GetCollection();
	if (!Collection || !Collection->Categories.IsValidIndex(CollectionIndex))
	{
		return;
	}
	const FNorvaSettingsCategory& Category = Collection->Categories[CollectionIndex];
	Shown.PendingCount = 0;
	for (const UNorvaSetting* Setting : Category.Settings)
	{
		if (Setting && NorvaSettingsUI::HasPendingChange(View, Setting))
		{
			++Shown.PendingCount;
		}
	}
	Shown.SummaryParts.Reset();
	// A summary written in the collection wins; parts are built from the values only when there is
	// none, and old parts are cleared either way.
	if (Category.Summary.IsEmpty())
	{
		Shown.SummaryParts = BuildCategorySummary(CollectionIndex);
	}
}

// Full refresh with search that ignores calls made while a refresh is running. Without the flag,
// an event raised by the refresh would start another one inside it.
void UNorvaSettingsScreen::GuardedRefresh()
{
	if (bRefreshing)
	{
		return;
	}
	bRefreshing = true;
	RunRefreshAll();
	SyncSearchItems();
	bRefreshing = false;
}

void UNorvaSettingsScreen::OnViewChanged(UNorvaSetting* Setting, const FString& /*Value*/)
{
	// A value may show or hide others.
	NorvaSettingsUI::ForgetShownSettings();
	// A change without a setting notes nothing but still refreshes the screen.
	if (Setting)
	{
		ChangedSettings.AddUnique(Setting);
	}
	// The change came from inside a running refresh. The setting has been noted, and a running
	// RefreshValues looks at the noted settings once more at its end, so its badge still follows.
	if (bRefreshing)
	{
		return;
	}
	bRefreshing = true;
	if (UpdateShownSettings())
	{
		// A setting appeared or went: categories, list and search follow.
		ChangedSettings.Reset();
		RunRefreshAll();
		SyncSearchItems();
	}
	else
	{
		RefreshValues();
	}
	bRefreshing = false;
}

void UNorvaSettingsScreen::HandleConfirmationEnded(ENorvaSettingsConfirmationResult /*Result*/) { RunRefreshAll(); }

void UNorvaSettingsScreen::HandleControlsChanged()
{
	// Either updates the key rows in place or rebuilds the list, before the refresh redraws
	// everything.
	RefreshKeyMappingRows();
	GuardedRefresh();
}

// Redraws the key names and hints in place for the new device; categories, the shown set and
// search are left alone.
void UNorvaSettingsScreen::HandleInputMethodChanged(ENorvaSettingsCoreInputMethod /*InputMethod*/, ENorvaSettingsCoreGamepadFamily /*GamepadFamily*/)
{
	RefreshRows();
	RefreshDescription();
	RefreshPendingCounter();
}

void UNorvaSettingsScreen::HandleProfilesChanged() { UpdateProfileChip(); }

void UNorvaSettingsScreen::HandleServerValuesChanged() { RunRefreshAll(); }

void UNorvaSettingsScreen::HandleAvailabilityChanged()
{
	// Support for a setting may have changed, so remembered answers go first in case the event
	// came during a pass.
	NorvaSettingsUI::ForgetShownSettings();
	RunRefreshAll();
	SyncSearchItems();
}

// Takes a screen position, not a collection position, and checks both the position and the index
// it maps to, so an outdated map gives null. The pointer leads into the collection's array and is
// meant for use at once, not for keeping.
const FNorvaSettingsCategory* UNorvaSettingsScreen::FindCollectionCategory(int32 ScreenIndex) const
{
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection || !CategoryIndices.IsValidIndex(ScreenIndex) || !Collection->Categories.IsValidIndex(CategoryIndices[ScreenIndex]))
	{
		return nullptr;
	}
	return &Collection->Categories[CategoryIndices[ScreenIndex]];
}

// Fills OutCategories and CategoryIndices side by side, so entry N of one always belongs to entry
// N of the other. With three collection categories of which the middle one has nothing to show,
// CategoryIndices becomes 0, 2 and screen position 1 means collection category 2. Without a
// collection both get no entries.
void UNorvaSettingsScreen::BuildCategories(TArray<FNorvaSettingsCoreUICategory>& OutCategories)
{
	CategoryIndices.Reset();
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection)
	{
		return;
	}
	const UEnum* Icons = StaticEnum<ENorvaSettingsCoreUIIcon>();
	for (int32 Index = 0; Index < Collection->Categories.Num(); ++Index)
	{
		const FNorvaSettingsCategory& Category = Collection->Categories[Index];
		// One shown setting is enough to keep the category; null entries do not count.
		const bool bHasVisible = Category.Settings.ContainsByPredicate(
			[View](const UNorvaSetting* Setting) { return Setting && NorvaSettingsUI::IsShownSetting(*View, Setting); });
		if (!bHasVisible)
		{
			continue;
		}
		CategoryIndices.Add(Index);
		FNorvaSettingsCoreUICategory& Shown = OutCategories.AddDefaulted_GetRef();
		Shown.Name = Category.DisplayName;
		Shown.Icon = ENorvaSettingsCoreUIIcon::None;
		if (Icons && !Category.Icon.IsNone())
		{
			const FString IconName = Category.Icon.ToString();
			for (int32 Entry = 0; Entry < Icons->NumEnums(); ++Entry)
			{
				// Icons are matched by their enum name, and FString equality ignores case. Hidden
				// entries are passed over, and a name without a match leaves the icon at None.
				if (!Icons->IsHiddenByIndex(Entry) && Icons->GetNameStringByIndex(Entry) == IconName)
				{
					Shown.Icon = static_cast<ENorvaSettingsCoreUIIcon>(Icons->GetValueByIndex(Entry));
					break;
				}
			}
		}
		Shown.Summary = Category.Summary;
		FillCategoryValues(Shown, Index, *View);
		// The id comes from the collection index, so a category keeps its id when others appear or
		// vanish before it.
		Shown.Id = FName(*FString::Printf(TEXT("Category%d"), Index));
	}
}

void UNorvaSettingsScreen::SelectTab(int32 TabIndex)
{
	const int32 Count = GetCategoryCount();
	if (Count > 0)
	{
		// Wraps in both directions. With 4 categories, 5 gives 1; and -1, whose remainder in C++
		// is -1, becomes 3 after adding 4. The count check above also keeps the remainder from
		// dividing by zero.
		SelectCategory(((TabIndex % Count) + Count) % Count);
	}
}

// Returns false when there is no collection, when the tag is unknown, and when the category exists
// but has nothing to show at present.
bool UNorvaSettingsScreen::OpenCategoryWithTag(FGameplayTag CategoryTag)
{
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	UNorvaSettingsCollection* Collection = View ? View->GetCollection() : nullptr;
	if (!Collection)
	{
		return false;
	}
	const int32 CollectionIndex = Collection->FindCategoryIndex(CategoryTag);
	if (CollectionIndex == INDEX_NONE)
	{
		return false;
	}
	if (CategoryIndices.Num() == 0)
	{
		// The categories themselves are thrown away: this call is for CategoryIndices, which is
		// still empty when a category is asked for before the screen was built.
		TArray<FNorvaSettingsCoreUICategory> Discarded;
		BuildCategories(Discarded);
	}
	const int32 ScreenIndex = CategoryIndices.Find(CollectionIndex);
	if (ScreenIndex == INDEX_NONE)
	{
		return false;
	}
	StartAtCategory(ScreenIndex);
	return true;
}

void UNorvaSettingsScreen::OpenProfiles()
{
	if (UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GetOwningLocalPlayer()))
	{
		UI->OpenProfiles();
	}
}

UNorvaSettingsRow* UNorvaSettingsScreen::GetFocusedRow() const { return Cast<UNorvaSettingsRow>(FocusedRow.Get()); }

// The order is the precedence for entries of the same setting class: this screen's own, then the
// project's, then the built-in rows. Collecting loads the project's classes, so callers keep the
// result for a whole loop.
TArray<FNorvaSettingsRowClassLayer> UNorvaSettingsScreen::GetRowClassLayers() const
{
	TArray<FNorvaSettingsRowClassLayer> Layers;
	NorvaSettingsUI::AddScreenRowClasses(Layers, RowClasses, this, LOCTEXT("ScreenRowClasses", "The settings screen's Row Classes"));
	NorvaSettingsUI::AddProjectRowClasses(Layers);
	NorvaSettingsUI::AddBuiltInRowClasses(Layers);
	return Layers;
}

// Makes the same choice as the list build. A key list falls back to the plain key mapping row,
// while other kinds can give null.
UClass* UNorvaSettingsScreen::GetRowClassFor(const UNorvaSetting* Setting) const
{
	if (!Setting)
	{
		return nullptr;
	}
	const TArray<FNorvaSettingsRowClassLayer> Layers = GetRowClassLayers();
	if (Setting->IsA<UNorvaSettingKeyMappings>())
	{
		UClass* Found = NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsKeyMappingRow::StaticClass());
		return Found ? Found : UNorvaSettingsKeyMappingRow::StaticClass();
	}
	return NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass());
}

// Connects a row's key change request and its extra hint lines to this screen. The row must not be
// null.
void UNorvaSettingsScreen::BindRowRequests(UNorvaSettingsRow* Row)
{
	// Rows outlive their list at times; they reach the screen only weakly.
	TWeakObjectPtr<UNorvaSettingsScreen> Weak(this);
	// AddWeakLambda skips the call once the screen is gone, which is why the raw this pointer may
	// be used inside.
	Row->OnKeyChangeRequested.AddWeakLambda(this, [this](UNorvaSettingsRow* Asking, ENorvaSettingsKeyColumn Column) {
		UNorvaSettingsUISubsystem* UI = UNorvaSettingsUISubsystem::Get(GetOwningLocalPlayer());
		if (!UI || !Asking)
		{
			return;
		}
		// A key mapping row carries its mapping itself and is handled first, without a setting.
		if (const UNorvaSettingsKeyMappingRow* Mapping = Cast<UNorvaSettingsKeyMappingRow>(Asking))
		{
			UI->OpenKeyCaptureForMapping(Mapping->ControlRow.MappingName, Column, Mapping->GetRowName());
			return;
		}
		const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Asking);
		const UNorvaSetting* Setting = SettingRow ? SettingRow->GetShownSetting() : nullptr;
		if (!Setting)
		{
			return;
		}
		// A setting bound to an input mapping is captured as that mapping. The binding's own
		// column is used, not the column the row asked for.
		if (const UNorvaSettingEnhancedInputKeyBinding* Binding = Cast<UNorvaSettingEnhancedInputKeyBinding>(Setting->GetBinding()))
		{
			UI->OpenKeyCaptureForMapping(Binding->MappingName, Binding->Column, SettingRow->GetRowName());
			return;
		}
		UI->OpenKeyCaptureForSetting(Setting->Tag, Column, SettingRow->GetRowName());
	});
	// Returns the spoken text of the row's preview first, then the meter's amount and detail. Each
	// part may be absent, and a row without a setting gets no lines at all.
	Row->ExtraHints.BindLambda(
		[Weak](const UNorvaSettingsRow* Asking)
		{
			TArray<FText> Hints;
			UNorvaSettingsScreen* Screen = Weak.Get();
			const UNorvaSettingsSettingRow* SettingRow = Cast<UNorvaSettingsSettingRow>(Asking);
			if (!Screen || !SettingRow || !SettingRow->GetShownSetting())
			{
				return Hints;
			}
			// Most of the search can be spared for a setting that names no preview, since its row
			// is in no group.
			const bool bHasPreview = !SettingRow->GetShownSetting()->PreviewWidget.IsNull();
			for (const FNorvaSettingsScreenPreviewGroup& Group : Screen->PreviewGroups)
			{
				const bool bListed = bHasPreview && Group.Entries.ContainsByPredicate(
					[Asking](const FNorvaSettingsScreenPreviewGroup::FEntry& Entry) { return Entry.Row.Get() == Asking; });
				if (bListed)
				{
					if (UNorvaSettingsPreview* Preview = Group.Preview.Get())
					{
						const FText Spoken = Preview->GetNarrationText();
						if (!Spoken.IsEmpty())
						{
							Hints.Add(Spoken);
						}
					}
					// BuildRows adds a row to at most one group, so the first match settles it.
					break;
				}
			}
			// The video memory the focused setting would use, while the meter shows it.
			const UNorvaSettingsVideoMemoryMeter* Meter = Screen->VideoMemoryMeter;
			// The meter describes the focused setting, so only the focused row may speak its
			// figures.
			if (Meter && Meter->GetVisibility() != ESlateVisibility::Collapsed && Screen->FocusedRow.Get() == Asking)
			{
				const FNorvaSettingsVideoMemoryMeter& Shown = Meter->GetMeter();
				Hints.Add(FText::Format(LOCTEXT("MeterLine", "{0}: {1}"), Shown.Title, Shown.AmountText));
				if (!Shown.DetailText.IsEmpty())
				{
					Hints.Add(Shown.DetailText);
				}
			}
			return Hints;
		});
}

void UNorvaSettingsScreen::BuildRows(int32 CategoryIndex, UPanelWidget* List, TArray<UNorvaSettingsCoreUIRow*>& OutRows)
{
	// The results of the last build go before anything is checked, so a build that stops early
	// leaves no rows, sections or previews of another category behind.
	SettingsRows.Reset();
	ColumnTitleRows.Reset();
	Sections.Reset();
	PreviewGroups.Reset();

	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	const FNorvaSettingsCategory* Category = Settings ? FindCollectionCategory(CategoryIndex) : nullptr;
	UScrollBox* ScrollList = Cast<UScrollBox>(List);
	if (!Category || !ScrollList || !WidgetTree)
	{
		return;
	}

	FRowListBuilder Builder;
	Builder.Screen = this;
	Builder.Tree = WidgetTree;
	Builder.List = ScrollList;
	Builder.Layers = GetRowClassLayers();
	Builder.Settings = Settings;
	// An owner index below zero, meaning none was set, becomes player 0.
	Builder.PlayerIndex = FMath::Max(OwningPlayerIndex, 0);
	Builder.View = GetThemeView();
	Builder.BindRequests = [this](UNorvaSettingsRow* Row) { BindRowRequests(Row); };

	// The old rows leave the panel only after all checks have passed.
	ScrollList->ClearChildren();
	NorvaSettingsUI::FSettingsScreenSections Headings;
	for (UNorvaSetting* Setting : Category->Settings)
	{
		if (!Setting)
		{
			continue;
		}
		if (Setting->IsA<UNorvaSettingKeyMappings>())
		{
			// Tells the heading logic whether the key list put anything into the list, which is
			// what AddKeyMappingBlock returns.
			Headings.AfterKeyList(Builder.AddKeyMappingBlock(Setting));
			continue;
		}
		FText HeadingText;
		if (Headings.StartsAt(*Setting, HeadingText))
		{
			// First means first in the list, not first in the collection: with anything above it,
			// such as a key list, a heading is not the first.
			const bool bFirst = ScrollList->GetChildrenCount() == 0;
			FNorvaSettingsScreenSection& Section = Builder.Sections.AddDefaulted_GetRef();
			Section.Heading = Builder.AddHeading(HeadingText, bFirst ? Builder.Sizes().Space1 : Builder.Sizes().Space5);
			Section.bFirst = bFirst;
		}
		UNorvaSettingsRow* Row = Builder.CreateSettingRow(Setting);
		// The heading may already stand in the list when its row could not be made. A section left
		// without rows is collapsed by UpdateSectionHeadings.
		if (!Row)
		{
			continue;
		}
		// Rows that come before the first heading belong to no section.
		if (Builder.Sections.Num() > 0)
		{
			Builder.Sections.Last().Rows.Add(Row);
		}
		if (!Setting->PreviewWidget.IsNull())
		{
			Builder.AddPreviewHolder(Setting, Row);
		}
	}

	SettingsRows = Builder.Rows;
	for (UNorvaSettingsRow* Row : SettingsRows)
	{
		OutRows.Add(Row);
	}
	ColumnTitleRows = Builder.ColumnTitleRows;
	Sections = MoveTemp(Builder.Sections);
	PreviewGroups = MoveTemp(Builder.Groups);
	// Only rows with a preview listen for focus here, because a move of the focus can move the
	// preview to another holder.
	for (const FNorvaSettingsScreenPreviewGroup& Group : PreviewGroups)
	{
		for (const FNorvaSettingsScreenPreviewGroup::FEntry& Entry : Group.Entries)
		{
			if (UNorvaSettingsRow* Row = Entry.Row.Get())
			{
				Row->OnRowFocusedNative.AddUObject(this, &UNorvaSettingsScreen::HandlePreviewRowFocused);
			}
		}
	}
}

void UNorvaSettingsScreen::RefreshRows()
{
	Super::RefreshRows();
	// Title rows were not among the rows handed back by BuildRows, so they are refreshed here.
	for (UNorvaSettingsRow* Row : ColumnTitleRows)
	{
		if (Row)
		{
			Row->Refresh();
		}
	}
	// Comes after the rows, whose visibility decides which headings stay and where the previews
	// go.
	UpdateSectionHeadings();
	PlacePreviews();
}

// Finishes a freshly built list in order: layout of the title rows, headings, room for the
// previews, their places, and last the section text of each row.
void UNorvaSettingsScreen::OnListRebuilt()
{
	for (UNorvaSettingsRow* Row : ColumnTitleRows)
	{
		ApplyRowLayout(Row);
	}
	UpdateSectionHeadings();
	// The room goes in first, because PlacePreviews measures the size the preview wants.
	UpdatePreviewRooms();
	PlacePreviews();
	for (const FNorvaSettingsScreenSection& Section : Sections)
	{
		const FText Heading = Section.Heading.IsValid() ? Section.Heading->GetText() : FText::GetEmpty();
		for (const TWeakObjectPtr<UNorvaSettingsRow>& Row : Section.Rows)
		{
			if (Row.IsValid())
			{
				Row->SectionText = Heading;
			}
		}
	}
	for (UNorvaSettingsRow* Row : SettingsRows)
	{
		// Key rows are in no section, so their control's category serves as the section text.
		if (UNorvaSettingsKeyMappingRow* Mapping = Cast<UNorvaSettingsKeyMappingRow>(Row))
		{
			Mapping->SectionText = Mapping->ControlRow.DisplayCategory;
		}
	}
}

// For the first row of a section this gives the heading above it, so that scrolling to the row can
// bring the heading into view as well. Any other row, and a collapsed heading, gives null.
UWidget* UNorvaSettingsScreen::GetScrollAnchor(UNorvaSettingsCoreUIRow* Row) const
{
	for (const FNorvaSettingsScreenSection& Section : Sections)
	{
		if (!Section.Rows.IsEmpty() && Section.Rows[0].Get() == Row && Section.Heading.IsValid()
			&& Section.Heading->GetVisibility() != ESlateVisibility::Collapsed)
		{
			return Section.Heading.Get();
		}
	}
	return nullptr;
}

// Shows, hides and spaces the headings for the present area. It reads row visibility, so it has to
// run again whenever rows appear or go.
void UNorvaSettingsScreen::UpdateSectionHeadings()
{
	const FNorvaSettingsCoreUIArea Area = NorvaSettingsCoreUI::MakeArea(GetAreaSize(), GetThemeView().GetSizes().MaxLayoutAspect, 0.f);
	const bool bTall = Area.Height == ENorvaSettingsCoreUIHeightClass::Tall;
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const FNorvaSettingsCoreUISizes& Sizes = View.GetSizes();
	const float Scale = View.DensityScale;
	for (const FNorvaSettingsScreenSection& Section : Sections)
	{
		UNorvaSettingsCoreUIText* Heading = Section.Heading.Get();
		if (!Heading)
		{
			continue;
		}
		const bool bAnyShown =
			Section.Rows.ContainsByPredicate([](const TWeakObjectPtr<UNorvaSettingsRow>& Row) { return IsListRowShown(Row.Get()); });
		// A heading needs at least one shown row below it. In an area that is not tall, the first
		// heading of the list is dropped as well to save height.
		Heading->SetVisibility(bAnyShown && (bTall || !Section.bFirst) ? ESlateVisibility::HitTestInvisible : ESlateVisibility::Collapsed);
		if (UScrollBoxSlot* Slot = Cast<UScrollBoxSlot>(Heading->Slot))
		{
			// Gaps shrink when the area is not tall: a later heading gets Space2 above it in place
			// of Space5, and Space1 below it in place of Space2.
			const float Top = Section.bFirst ? (bTall ? Sizes.Space1 : 0.f) : (bTall ? Sizes.Space5 : Sizes.Space2);
			const float Bottom = bTall ? Sizes.Space2 : Sizes.Space1;
			Slot->SetPadding(FMargin(Sizes.Space5 * Scale, Top * Scale, 0.f, Bottom * Scale));
		}
	}
}

// Chooses one holder per group, moves the shared preview into it and collapses the others. The
// usual place is after the group's last shown row; a list too short for that puts it under the
// focused row.
void UNorvaSettingsScreen::PlacePreviews()
{
	const FNorvaSettingsCoreUIThemeView View = GetThemeView();
	const float Gap = View.GetSizes().RowGap * View.DensityScale;
	// Stays 0 until the list has been laid out, and the preview then goes to the last shown row.
	const float ListHeight = LaidOutHeight(ContentList);
	const UNorvaSettingsCoreUIRow* Focused = FocusedRow.Get();
	for (const FNorvaSettingsScreenPreviewGroup& Group : PreviewGroups)
	{
		UNorvaSettingsPreview* Preview = Group.Preview.Get();
		if (!Preview)
		{
			continue;
		}
		const float PreviewHeight = static_cast<float>(Preview->GetDesiredSize().Y);
		int32 Last = INDEX_NONE;
		int32 FocusedEntry = INDEX_NONE;
		float RowsHeight = 0.f;
		float FocusedHeight = 0.f;
		// Runs backwards so that the first shown row met is the last one in the list. Hidden rows
		// add no height.
		for (int32 Index = Group.Entries.Num() - 1; Index >= 0; --Index)
		{
			UNorvaSettingsRow* Row = Group.Entries[Index].Row.Get();
			if (!IsListRowShown(Row))
			{
				continue;
			}
			if (Last == INDEX_NONE)
			{
				Last = Index;
			}
			const float Height = LaidOutHeight(Row);
			RowsHeight += Height + Gap;
			if (Row == Focused)
			{
				FocusedEntry = Index;
				FocusedHeight = Height;
			}
		}
		// Under the focused row only when the whole group does not fit but that row and the preview do.
		const bool bUnderFocused = ListHeight > 0.f && PreviewHeight + RowsHeight > ListHeight
			&& ListHeight >= FocusedHeight + Gap + PreviewHeight && FocusedEntry != INDEX_NONE;
		// With a list height of 600, a preview of 300 and gaps of 10, four rows of 100 need 300 +
		// 440 = 740, too much, while the focused row needs 100 + 10 + 300 = 410, so the preview
		// goes under it. Two rows need 520 and the preview stays last. With no row shown this is
		// INDEX_NONE.
		const int32 Chosen = bUnderFocused ? FocusedEntry : Last;
		for (int32 Index = 0; Index < Group.Entries.Num(); ++Index)
		{
			USizeBox* Holder = Group.Entries[Index].Holder.Get();
			if (!Holder)
			{
				continue;
			}
			if (Index == Chosen)
			{
				// Moved only when the holder really changes, as taking a widget out and back in
				// resets its slot and forces a new layout.
				if (Preview->GetParent() != Holder)
				{
					Preview->RemoveFromParent();
					if (USizeBoxSlot* Slot = Cast<USizeBoxSlot>(Holder->AddChild(Preview)))
					{
						Slot->SetHorizontalAlignment(HAlign_Center);
						Slot->SetVerticalAlignment(VAlign_Top);
					}
				}
				Holder->SetVisibility(ESlateVisibility::SelfHitTestInvisible);
			}
			else
			{
				// Collapsed holders take no room, so the rows close up where the preview is not.
				Holder->SetVisibility(ESlateVisibility::Collapsed);
			}
		}
		// When all rows of the group are hidden, no holder matched above and the preview is
		// neither shown nor refreshed.
		if (Chosen != INDEX_NONE)
		{
			Preview->PlayerSettings = SettingsSubsystem;
			Preview->RefreshPreview();
		}
	}
}

// Tells each preview how much room the list offers and how tall its rows are, so it can choose its
// own size.
void UNorvaSettingsScreen::UpdatePreviewRooms()
{
	float RoomWidth = ContentList ? static_cast<float>(ContentList->GetCachedGeometry().GetLocalSize().X) : 0.f;
	// A row width set by the layout wins over the width the list had in its last layout.
	if (Traits.RowWidth > 0.f)
	{
		RoomWidth = Traits.RowWidth;
	}
	const float RoomHeight = LaidOutHeight(ContentList);
	for (const FNorvaSettingsScreenPreviewGroup& Group : PreviewGroups)
	{
		UNorvaSettingsPreview* Preview = Group.Preview.Get();
		if (!Preview)
		{
			continue;
		}
		float RowHeight = 0.f;
		for (const FNorvaSettingsScreenPreviewGroup::FEntry& Entry : Group.Entries)
		{
			if (IsListRowShown(Entry.Row.Get()))
			{
				// The tallest shown row of the group counts; with rows of 40 and 64 the preview is
				// told 64.
				RowHeight = FMath::Max(RowHeight, LaidOutHeight(Entry.Row.Get()));
			}
		}
		// Differences up to half a unit are ignored: a width going from 400 to 400.3 changes
		// nothing, while 401 refreshes the preview. This keeps rounding in the layout from causing
		// refreshes over and over.
		if (FMath::Abs(Preview->Room.X - RoomWidth) > 0.5 || FMath::Abs(Preview->Room.Y - RoomHeight) > 0.5
			|| FMath::Abs(Preview->RowHeight - RowHeight) > 0.5f)
		{
			Preview->Room = FVector2D(RoomWidth, RoomHeight);
			Preview->RowHeight = RowHeight;
			Preview->PlayerSettings = SettingsSubsystem;
			Preview->RefreshPreview();
		}
	}
}

void UNorvaSettingsScreen::HandlePreviewRowFocused(UNorvaSettingsCoreUIRow* Row)
{
	if (PreviewGroups.IsEmpty())
	{
		return;
	}
	UNorvaSettingsPreview* Preview = PreviewGroups.Last().Preview.Get();
	// Remembered before placing, because a preview that changes its holder shifts the rows around
	// it.
	const UWidget* Before = Preview ? Preview->GetParent() : nullptr;
	PlacePreviews();
	if (!Preview || Preview->GetParent() == Before || !ContentList)
	{
		return;
	}
	// A row the pointer moved onto scrolls the list only when the project asks lists to follow hover.
	if (Row && Row->bFocusedByMouse && !UNorvaSettingsCoreUISettings::Get()->bScrollListsOnHover)
	{
		return;
	}
	if (UNorvaSettingsCoreUIRow* Focused = FocusedRow.Get())
	{
		// Brings the focused row back into view after the shift, animated only when the theme
		// allows motion.
		ContentList->ScrollWidgetIntoView(Focused, GetThemeView().MotionScale > 0.f);
	}
}

// Gives the preview that belongs to a row while its holder is showing. It is found for every row
// of the group, even when the preview sits under another one.
UWidget* UNorvaSettingsScreen::FindRowCompanion(const UNorvaSettingsCoreUIRow* Row) const
{
	for (const FNorvaSettingsScreenPreviewGroup& Group : PreviewGroups)
	{
		const bool bListed = Group.Entries.ContainsByPredicate(
			[Row](const FNorvaSettingsScreenPreviewGroup::FEntry& Entry) { return Entry.Row.Get() == Row; });
		if (!bListed)
		{
			continue;
		}
		UNorvaSettingsPreview* Preview = Group.Preview.Get();
		const UWidget* Holder = Preview ? Preview->GetParent() : nullptr;
		return Holder && Holder->GetVisibility() != ESlateVisibility::Collapsed ? Preview : nullptr;
	}
	return nullptr;
}

// Updates the key rows in place when they still match the controls, and rebuilds the list
// otherwise. Updating in place keeps the row widgets alive.
void UNorvaSettingsScreen::RefreshKeyMappingRows()
{
	UNorvaSettingsSubsystem* Settings = SettingsSubsystem.Get();
	if (!Settings)
	{
		return;
	}
	TArray<UNorvaSettingsKeyMappingRow*> Rows;
	for (UNorvaSettingsRow* Row : SettingsRows)
	{
		if (UNorvaSettingsKeyMappingRow* Mapping = Cast<UNorvaSettingsKeyMappingRow>(Row))
		{
			Rows.Add(Mapping);
		}
	}
	const TArray<FNorvaSettingsControlRow> Controls = Settings->GetControlRows();
	// Number, order and names must all agree. Rows for Jump, Fire against controls Fire, Jump do
	// not match, since the data would land on the wrong rows.
	bool bSame = Rows.Num() == Controls.Num();
	for (int32 Index = 0; bSame && Index < Rows.Num(); ++Index)
	{
		bSame = Rows[Index]->ControlRow.MappingName == Controls[Index].MappingName;
	}
	if (bSame)
	{
		for (int32 Index = 0; Index < Rows.Num(); ++Index)
		{
			Rows[Index]->SetControlRow(Controls[Index]);
		}
		RefreshDescription();
		return;
	}
	const FNorvaSettingsCategory* Category = FindCollectionCategory(GetSelectedCategory());
	const bool bHasKeyList =
		Category && Category->Settings.ContainsByPredicate([](const UNorvaSetting* Setting) { return Setting && Setting->IsA<UNorvaSettingKeyMappings>(); });
	// The list on screen is rebuilt only when the selected category holds a key list; other
	// categories show no key rows that could be outdated.
	if (bHasKeyList)
	{
		RebuildList();
	}
}

// Gives the first gamepad key and the first other valid key of ProfileKeys. The keys set in the
// constructor yield the left trigger and P. A device without a key leaves its output invalid,
// which callers test.
void UNorvaSettingsScreen::GetProfileHintKeys(FKey& OutGamepad, FKey& OutKeyboard) const
{
	OutGamepad = FKey();
	OutKeyboard = FKey();
	for (const FKey& Key : ProfileKeys)
	{
		if (Key.IsGamepadKey())
		{
			if (!OutGamepad.IsValid())
			{
				OutGamepad = Key;
			}
		}
		else if (!OutKeyboard.IsValid() && Key.IsValid())
		{
			OutKeyboard = Key;
		}
	}
	FKey OnLayout;
	// The keyboard key is translated to the current layout, and kept as it is when no valid
	// translation is found.
	if (OutKeyboard.IsValid() && NorvaSettingsCore::GetKeyForLayout(OutKeyboard, NorvaSettingsCore::GetKeyboardLayoutId(), OnLayout) && OnLayout.IsValid())
	{
		OutKeyboard = OnLayout;
	}
}

// Brings the chip up to date with the player's profile, its keys and the space around it. It is
// cheap to repeat, as visibility and compact form are touched only when they change.
void UNorvaSettingsScreen::UpdateProfileChip()
{
	if (!ProfileChip)
	{
		return;
	}
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer());
	const bool bProfiles = Settings && Settings->AreProfilesEnabled();
	const ESlateVisibility Wanted = bProfiles ? ESlateVisibility::Visible : ESlateVisibility::Collapsed;
	if (ProfileChip->GetVisibility() != Wanted)
	{
		ProfileChip->SetVisibility(Wanted);
		// The chip takes room in the header, so showing or hiding it needs a new layout. That
		// comes before the width tests below, which read Traits.
		UpdateLayout();
	}
	if (!bProfiles)
	{
		return;
	}
	ProfileChip->SetOwningPlayerIndex(FMath::Max(OwningPlayerIndex, 0));
	// The chip is updated many times in its life; without this test each update would add another
	// listener and one click would open the profiles repeatedly.
	if (!ProfileChip->OnClicked.IsBound())
	{
		ProfileChip->OnClicked.AddUObject(this, &UNorvaSettingsScreen::OpenProfiles);
	}
	ProfileChip->ProfileName = Settings->GetActiveProfile().Name;
	if (ProfileChip->NameText)
	{
		ProfileChip->NameText->SetText(ProfileChip->ProfileName);
	}
	GetProfileHintKeys(ProfileChip->GamepadHintKey, ProfileChip->KeyboardHintKey);
	ProfileChip->RefreshKey();
	const float Density = GetThemeView().DensityScale;
	const float AreaWidth = static_cast<float>(GetAreaSize().X);
	const bool bRail = Traits.Navigation == ENorvaSettingsCoreUINavigationKind::Rail;
	// Widths of 0 are not known yet and do not count. The area limit is fixed, while the footer
	// limit grows with density: at 1.5 it is 1200, so a footer of 1000 makes the chip compact.
	// With a rail the footer does not matter.
	const bool bCompact =
		(AreaWidth > 0.f && AreaWidth < 1100.f) || (Traits.FooterWidth > 0.f && Traits.FooterWidth < 800.f * Density && !bRail);
	if (bCompact != ProfileChip->bCompact)
	{
		ProfileChip->bCompact = bCompact;
		ProfileChip->RefreshTheme();
	}
	if (UHorizontalBoxSlot* Slot = Cast<UHorizontalBoxSlot>(ProfileChip->Slot))
	{
		// Beside a rail the chip fills the width and needs no gap on its right; elsewhere it takes
		// its own width and keeps a gap to what follows.
		Slot->SetPadding(FMargin(0.f, 0.f, bRail ? 0.f : Density * GetThemeView().GetSizes().Space4, 0.f));
		Slot->SetSize(bRail ? FSlateChildSize(ESlateSizeRule::Fill) : FSlateChildSize(ESlateSizeRule::Automatic));
	}
}

FReply UNorvaSettingsScreen::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
	UNorvaSettingsSubsystem* Settings = UNorvaSettingsSubsystem::Get(GetOwningLocalPlayer());
	// Only the top screen reacts, so a key meant for a screen above does not open the profiles
	// underneath. Repeats are ignored, so a held key opens them once.
	if (Settings && Settings->AreProfilesEnabled() && ProfileChip && IsTopScreen() && !InKeyEvent.IsRepeat())
	{
		FKey Gamepad;
		FKey Keyboard;
		// Uses the same keys that the chip shows as its hint, so what is shown and what works
		// agree.
		GetProfileHintKeys(Gamepad, Keyboard);
		const FKey Key = InKeyEvent.GetKey();
		const bool bGamepadHit = Gamepad.IsValid() && Key == Gamepad;
		// A plain letter key must not act while SearchState is 1 or while a modifier is held, as
		// it would swallow the letter or a shortcut. The gamepad key has no such limits.
		const bool bKeyboardHit = Keyboard.IsValid() && Key == Keyboard && SearchState != 1 && !InKeyEvent.IsControlDown()
			&& !InKeyEvent.IsAltDown() && !InKeyEvent.IsCommandDown();
		if (bGamepadHit || bKeyboardHit)
		{
			PlayThemeSound(ENorvaSettingsCoreUISoundRole::Accept);
			OpenProfiles();
			return FReply::Handled();
		}
	}
	return Super::NativeOnKeyDown(InGeometry, InKeyEvent);
}

// For kind 0, adds the accept labels of the shown settings in all shown categories to those of the
// base class, so the labels do not depend on the selected category.
void UNorvaSettingsScreen::BuildPrompts(int32 PromptKind, TArray<FText>& OutLabels) const
{
	Super::BuildPrompts(PromptKind, OutLabels);
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	FNorvaSettingsPlayerView* View = Settings ? Settings->GetPlayerView() : nullptr;
	if (PromptKind == 0 && View && bAcceptLabelsKnown)
	{
		OutLabels.Append(AcceptLabels);
	}
	else if (PromptKind == 0 && View)
	{
		// Marks where this screen's own labels begin. If the base class added 2, the labels from
		// index 2 on are remembered, and the base ones are added afresh each time.
		const int32 First = OutLabels.Num();
		const TArray<FNorvaSettingsRowClassLayer> Layers = GetRowClassLayers();
		for (int32 Index = 0; Index < CategoryIndices.Num(); ++Index)
		{
			const FNorvaSettingsCategory* Category = FindCollectionCategory(Index);
			// The conditional yields a copy of the array that lives as long as the loop; a missing
			// category yields an empty one.
			for (const UNorvaSetting* Setting : Category ? Category->Settings : TArray<TObjectPtr<UNorvaSetting>>())
			{
				if (!Setting || !NorvaSettingsUI::IsShownSetting(*View, Setting))
				{
					continue;
				}
				if (Setting->IsA<UNorvaSettingKeyMappings>())
				{
					OutLabels.Add(NSLOCTEXT("NorvaSettingsKeyMappingRow", "ChangeKey", "Change Key"));
					continue;
				}
				UClass* RowClass = NorvaSettingsUI::ResolveRowClass(Layers, Setting->GetClass(), UNorvaSettingsSettingRow::StaticClass());
				// The labels come from the class's default object, so no row widget has to be made
				// for settings that are not on screen.
				if (const UNorvaSettingsSettingRow* Defaults = RowClass ? Cast<UNorvaSettingsSettingRow>(RowClass->GetDefaultObject()) : nullptr)
				{
					Defaults->AppendAcceptLabels(Setting, View, OutLabels);
				}
			}
		}
		// Row classes resolve by loading: once for the settings shown, not at every refresh.
		AcceptLabels = TArray<FText>(OutLabels.GetData() + First, OutLabels.Num() - First);
		// Holds until RunRefreshAll or a change of the shown set clears it.
		bAcceptLabelsKnown = true;
	}
	// Runs for every kind and also over the base class's labels, so no caller receives an empty
	// one.
	OutLabels.RemoveAll([](const FText& Label) { return Label.IsEmpty(); });
}

// Adds the profiles key to the spoken hints, but only while the chip is showing and has a valid
// key to name.
void UNorvaSettingsScreen::BuildSpokenHints(TArray<FText>& OutHints) const
{
	Super::BuildSpokenHints(OutHints);
	if (!ProfileChip || ProfileChip->GetVisibility() == ESlateVisibility::Collapsed)
	{
		return;
	}
	const FKey Shown = ProfileChip->GetShownKey();
	if (!Shown.IsValid())
	{
		return;
	}
	UNorvaSettingsSubsystem* Settings = FindSettingsSubsystem();
	// Without a subsystem the key is named in the generic gamepad wording.
	const ENorvaSettingsCoreGamepadFamily Family = Settings ? Settings->GetGamepadFamily() : ENorvaSettingsCoreGamepadFamily::Generic;
	OutHints.Add(NorvaSettingsCoreUINarrationPhrases::Hint(
		NorvaSettingsCore::GetSpokenKeyName(Shown, Family), LOCTEXT("ProfilesHint", "Profiles")));
}

#undef LOCTEXT_NAMESPACE

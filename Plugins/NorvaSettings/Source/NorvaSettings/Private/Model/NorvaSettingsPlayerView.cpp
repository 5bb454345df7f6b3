/*
 * Gives one player a single face over two settings models, their own and the shared one. A call
 * about one setting goes to the model that holds it, the player's first; a call about the whole
 * view goes to both and the answers are combined. Changes in either model are passed on to the
 * view's listeners. Each model runs its own keep-or-revert confirmation, and the view joins them
 * into one start and one end through bAwaitingConfirmation. A shared confirmation counts as this
 * view's only while the model names this view as its starter.
 */
#include "Model/NorvaSettingsPlayerView.h"

#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Algo/AllOf.h"
#include "Model/NorvaSettingsModel.h"

namespace
{
/** Settings are immutable data; events hand them out without const like the models do. */
UNorvaSetting* Mutable(const UNorvaSetting* Setting)
{
	return const_cast<UNorvaSetting*>(Setting);
}

// The set moves into the returned filter, so the filter does not depend on the caller's array. An
// empty list gives a filter that accepts no setting, unlike the default-constructed filter that
// ApplySettings passes to cover everything.
FNorvaSettingsModel::FSettingFilter MakeListFilter(const TArray<UNorvaSetting*>& InSettings)
{
	TSet<const UNorvaSetting*> Listed;
	Listed.Append(InSettings);
	// Null entries are dropped so that a null setting can never pass as listed.
	Listed.Remove(nullptr);
	return [Listed = MoveTemp(Listed)](const UNorvaSetting* Setting) { return Listed.Contains(Setting); };
}
} // namespace

// ---------------------------------------------------------------------------
// Construction

FNorvaSettingsPlayerView::FNorvaSettingsPlayerView(const TSharedPtr<FNorvaSettingsModel>& InSharedModel,
	const TSharedPtr<FNorvaSettingsModel>& InPlayerModel, FName InPlatformName, FName InDevicePlatformName)
	: SharedModel(InSharedModel)
	, PlayerModel(InPlayerModel)
	, PlatformName(InPlatformName)
	, DevicePlatformName(InDevicePlatformName)
{
	if (InPlayerModel)
	{
		// The lambdas hold a plain pointer to this view, which is why the handles are kept and the
		// destructor must remove them.
		PlayerChangedHandle = InPlayerModel->OnSettingChanged.AddLambda(
			[this](UNorvaSetting* Setting, const FString& Value) { OnSettingChanged.Broadcast(Setting, Value); });
		PlayerEndedHandle = InPlayerModel->OnConfirmationEnded.AddLambda(
			[this](ENorvaSettingsConfirmationResult Result, FNorvaSettingsPlayerView*) { HandleConfirmationEnded(Result); });
	}
	if (InSharedModel)
	{
		// Changes arrive here whichever view made them in the shared model, so this player's
		// listeners also hear of another player's change.
		SharedChangedHandle = InSharedModel->OnSettingChanged.AddLambda(
			[this](UNorvaSetting* Setting, const FString& Value) { OnSettingChanged.Broadcast(Setting, Value); });
		SharedEndedHandle = InSharedModel->OnConfirmationEnded.AddLambda(
			[this](ENorvaSettingsConfirmationResult Result, FNorvaSettingsPlayerView*) { HandleConfirmationEnded(Result); });
		// The start event is followed on the shared model to notice another view taking the
		// confirmation over. The view's own starts are announced by FinishApply, after both models
		// have run.
		SharedStartedHandle = InSharedModel->OnConfirmationStarted.AddLambda(
			[this](float, FNorvaSettingsPlayerView* Starter) { HandleSharedConfirmationStarted(Starter); });
	}
}

FNorvaSettingsPlayerView::~FNorvaSettingsPlayerView()
{
	// Either model may be gone by now, in which case its events went with it and there is nothing
	// to remove.
	if (const FModelPtr Player = PinPlayer())
	{
		Player->OnSettingChanged.Remove(PlayerChangedHandle);
		Player->OnConfirmationEnded.Remove(PlayerEndedHandle);
	}
	if (const FModelPtr Shared = PinShared())
	{
		Shared->OnSettingChanged.Remove(SharedChangedHandle);
		Shared->OnConfirmationEnded.Remove(SharedEndedHandle);
		Shared->OnConfirmationStarted.Remove(SharedStartedHandle);
	}
}

FNorvaSettingsModel* FNorvaSettingsPlayerView::GetSharedModel() const
{
	// The pinned pointer ends with this call, so the raw result keeps nothing alive; the methods
	// below hold a pin while they work.
	return PinShared().Get();
}

FNorvaSettingsModel* FNorvaSettingsPlayerView::GetPlayerModel() const
{
	return PinPlayer().Get();
}

// ---------------------------------------------------------------------------
// Lookup

FNorvaSettingsPlayerView::FModelPtr FNorvaSettingsPlayerView::PinModelFor(const UNorvaSetting* Setting) const
{
	if (!Setting)
	{
		return nullptr;
	}
	// The player's model is asked first and wins if both hold the setting. FindSetting keeps the
	// same order, so a tag and the setting found by it lead to the same model.
	if (FModelPtr Player = PinPlayer(); Player && Player->HoldsSetting(Setting))
	{
		return Player;
	}
	if (FModelPtr Shared = PinShared(); Shared && Shared->HoldsSetting(Setting))
	{
		return Shared;
	}
	return nullptr;
}

FNorvaSettingsModel* FNorvaSettingsPlayerView::FindModelForSetting(const UNorvaSetting* Setting) const
{
	return PinModelFor(Setting).Get();
}

UNorvaSetting* FNorvaSettingsPlayerView::FindSetting(const FGameplayTag& SettingTag) const
{
	if (!SettingTag.IsValid())
	{
		return nullptr;
	}
	if (const FModelPtr Player = PinPlayer())
	{
		if (UNorvaSetting* Setting = Player->FindSetting(SettingTag))
		{
			return Setting;
		}
	}
	const FModelPtr Shared = PinShared();
	return Shared ? Shared->FindSetting(SettingTag) : nullptr;
}

// The collection is taken from the shared model alone; without one there is no collection and a
// category cannot be reset.
UNorvaSettingsCollection* FNorvaSettingsPlayerView::GetCollection() const
{
	const FModelPtr Shared = PinShared();
	return Shared ? Shared->GetCollection() : nullptr;
}

// ---------------------------------------------------------------------------
// Values

bool FNorvaSettingsPlayerView::GetValue(const UNorvaSetting* Setting, FString& OutValue) const
{
	const FModelPtr Model = PinModelFor(Setting);
	// Without a model holding the setting the result is false and OutValue is left as the caller
	// passed it.
	return Model && Model->GetValue(Setting, OutValue);
}

bool FNorvaSettingsPlayerView::SetValue(const UNorvaSetting* Setting, const FString& ValueText)
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model && Model->SetValue(Setting, ValueText);
}

bool FNorvaSettingsPlayerView::SetValueLive(const UNorvaSetting* Setting, const FString& ValueText, bool bLiveForImmediate)
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model && Model->SetValueLive(Setting, ValueText, bLiveForImmediate);
}

bool FNorvaSettingsPlayerView::GetNumericValue(const FGameplayTag& SettingTag, double& OutValue) const
{
	const UNorvaSetting* Setting = FindSetting(SettingTag);
	FString Value;
	// The three steps stop at the first failure, so an unknown tag or an unreadable value never
	// reaches the conversion to a number.
	return Setting && GetValue(Setting, Value) && Setting->GetNumericValue(Value, OutValue);
}

FString FNorvaSettingsPlayerView::GetDefaultValue(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model ? Model->GetDefaultValue(Setting) : FString();
}

void FNorvaSettingsPlayerView::GetOptions(const UNorvaSetting* Setting, TArray<FNorvaSettingOption>& OutOptions) const
{
	// Emptied first, so no options of an earlier call remain when no model holds the setting.
	OutOptions.Reset();
	if (const FModelPtr Model = PinModelFor(Setting))
	{
		Model->GetOptions(Setting, OutOptions);
	}
}

bool FNorvaSettingsPlayerView::HasPlatformDefault(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model && Model->HasPlatformDefault(Setting);
}

bool FNorvaSettingsPlayerView::IsRestartNeeded(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model && Model->IsRestartNeeded(Setting);
}

FText FNorvaSettingsPlayerView::GetRestartText(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model ? Model->GetRestartText(Setting) : FText::GetEmpty();
}

bool FNorvaSettingsPlayerView::GetLockReason(const UNorvaSetting* Setting, FText& OutReason) const
{
	OutReason = FText::GetEmpty();
	const FModelPtr Model = PinModelFor(Setting);
	return Model && Model->GetLockReason(Setting, OutReason);
}

bool FNorvaSettingsPlayerView::HasPendingChange(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	return Model && Model->HasPendingChange(Setting);
}

// The shared model is asked as a whole, not for this view's part, so a pending change made there
// through another view counts as well. DiscardPendingChanges has the same reach.
bool FNorvaSettingsPlayerView::HasPendingChanges() const
{
	const FModelPtr Player = PinPlayer();
	if (Player && Player->HasPendingChanges())
	{
		return true;
	}
	const FModelPtr Shared = PinShared();
	return Shared && Shared->HasPendingChanges();
}

void FNorvaSettingsPlayerView::DiscardPendingChanges()
{
	// The model's discard cancels every live preview before it puts pending values back.
	if (const FModelPtr Player = PinPlayer())
	{
		Player->DiscardPendingChanges();
	}
	if (const FModelPtr Shared = PinShared())
	{
		Shared->DiscardPendingChanges();
	}
}

void FNorvaSettingsPlayerView::CancelLivePreviewsOf(const TArray<UNorvaSetting*>& InSettings)
{
	// One filter serves both models, since the list may mix settings of the two.
	const FNorvaSettingsModel::FSettingFilter Filter = MakeListFilter(InSettings);
	if (const FModelPtr Player = PinPlayer())
	{
		Player->CancelLivePreviews(Filter);
	}
	if (const FModelPtr Shared = PinShared())
	{
		Shared->CancelLivePreviews(Filter);
	}
}

void FNorvaSettingsPlayerView::RefreshFromEngine()
{
	if (const FModelPtr Player = PinPlayer())
	{
		Player->RefreshFromEngine();
	}
	if (const FModelPtr Shared = PinShared())
	{
		Shared->RefreshFromEngine();
	}
}

// ---------------------------------------------------------------------------
// Texts

FText FNorvaSettingsPlayerView::GetDisplayName(const UNorvaSetting* Setting) const
{
	if (!Setting)
	{
		return FText::GetEmpty();
	}
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	// The binding is asked for a name only when the setting has none of its own. Model is set only
	// if there is a binding too, so the next line can use Binding without another test; with no
	// model the empty DisplayName is returned.
	const FModelPtr Model = Setting->DisplayName.IsEmpty() && Binding ? PinModelFor(Setting) : nullptr;
	return Model ? Binding->CallGetFallbackDisplayName(Model->MakeContext()) : Setting->DisplayName;
}

FText FNorvaSettingsPlayerView::GetDescription(const UNorvaSetting* Setting) const
{
	if (!Setting)
	{
		return FText::GetEmpty();
	}
	UNorvaSettingBinding* Binding = Setting->GetBinding();
	// Same rule as for the display name: a written description wins over the binding's.
	const FModelPtr Model = Setting->Description.IsEmpty() && Binding ? PinModelFor(Setting) : nullptr;
	return Model ? Binding->CallGetFallbackDescription(Model->MakeContext()) : Setting->Description;
}

FText FNorvaSettingsPlayerView::GetDisplayValue(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	FString Value;
	// PinModelFor gives no model for a null setting, so once this test is passed Setting can be
	// used freely below.
	if (!Model || !Model->GetValue(Setting, Value))
	{
		return FText::GetEmpty();
	}
	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Setting, Options);
	return Setting->GetValueDisplayText(Value, Options);
}

void FNorvaSettingsPlayerView::GetFacts(const UNorvaSetting* Setting, TArray<FNorvaSettingFact>& InOutFacts) const
{
	const FModelPtr Model = PinModelFor(Setting);
	const FNorvaSettingsModelEntry* Entry = Model ? Model->FindEntry(Setting) : nullptr;
	UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
	// A value is handed to the binding only once the entry is loaded. InOutFacts is not cleared
	// here, so facts the caller already gathered stay in the array passed on.
	if (Entry && Entry->bLoaded && Binding)
	{
		// Copied: a binding may change values from inside the call.
		const FString Value = Entry->Value;
		Binding->CallGetFacts(Model->MakeContext(), Value, InOutFacts);
	}
}

FText FNorvaSettingsPlayerView::GetActionStatusText(const UNorvaSetting* Setting) const
{
	const FModelPtr Model = PinModelFor(Setting);
	// Setting is read only when a model was found, which rules out null.
	UNorvaSettingBinding* Binding = Model ? Setting->GetBinding() : nullptr;
	return Binding ? Binding->CallGetActionStatusText(Model->MakeContext()) : FText::GetEmpty();
}

// ---------------------------------------------------------------------------
// State

bool FNorvaSettingsPlayerView::IsSettingVisible(const UNorvaSetting* Setting) const
{
	// The platform and the model's support are settled before the conditions. A setting that does
	// not exist here is therefore hidden without its conditions being evaluated, and without a
	// setup problem being reported for them.
	if (!Setting || !Setting->ExistsOnPlatform(PlatformName, DevicePlatformName))
	{
		return false;
	}
	const FModelPtr Model = PinModelFor(Setting);
	if (!Model || !Model->IsSupported(Setting))
	{
		return false;
	}
	return ConditionsHold(Setting, Setting->VisibleWhen);
}

bool FNorvaSettingsPlayerView::IsSettingEnabled(const UNorvaSetting* Setting) const
{
	// Conditions and lock are separate reasons to be disabled, and the lock is not asked for once
	// a condition fails. Visibility is not part of this answer; RunValueTest asks for both.
	if (!Setting || !ConditionsHold(Setting, Setting->EnabledWhen))
	{
		return false;
	}
	FText Reason;
	return !GetLockReason(Setting, Reason);
}

bool FNorvaSettingsPlayerView::ConditionsHold(const UNorvaSetting* Owner, const TArray<FNorvaSettingCondition>& Conditions) const
{
	// The conditions are joined by "and", and the first that fails ends the check. An empty list
	// holds, so a setting without conditions is visible or enabled as far as they are concerned.
	return Algo::AllOf(Conditions, [this, Owner](const FNorvaSettingCondition& Condition) { return ConditionHolds(Owner, Condition); });
}

bool FNorvaSettingsPlayerView::ConditionHolds(const UNorvaSetting* Owner, const FNorvaSettingCondition& Condition) const
{
	// The target is looked up across both models, so a setting of the player's model can depend on
	// a shared one and the other way round. A target without a value, such as an action, ends in
	// the report below.
	const UNorvaSetting* Target = FindSetting(Condition.SettingTag);
	const FModelPtr Model = Target && Target->HasValue() ? PinModelFor(Target) : nullptr;
	FString Value;
	if (!Model || !Model->GetValue(Target, Value))
	{
		NorvaSettingsCore::ReportSetupProblem(Owner, EMessageSeverity::Error,
			FText::Format(NSLOCTEXT("NorvaSettingsPlayerView", "UnknownConditionTarget",
							  "Norva Settings: '{0}' has a condition on {1}, which is not a setting with a value in the collection in use, so the "
							  "condition never holds."),
				Owner->GetDisplayNameOrTag(), FText::FromName(Condition.SettingTag.GetTagName())),
			NSLOCTEXT("NorvaSettingsPlayerView", "UnknownConditionTargetFix",
				"Point the condition at a setting of the same collection, or remove it. Validate the collection asset to see every problem."));
		// A condition that cannot be evaluated counts as not met: the owner is hidden or disabled,
		// depending on which list it stands in.
		return false;
	}
	TArray<FNorvaSettingOption> Options;
	Model->GetOptions(Target, Options);
	return Target->EvaluateCondition(Value, Condition, Options);
}

// ---------------------------------------------------------------------------
// Player actions

bool FNorvaSettingsPlayerView::ExecuteAction(const UNorvaSetting* Setting)
{
	const FModelPtr Model = PinModelFor(Setting);
	if (!Model || !Model->ExecuteAction(Setting))
	{
		return false;
	}
	// Announced only after the model has run the action; a refused or failed one returns above
	// without an event.
	OnActionExecuted.Broadcast(Mutable(Setting));
	return true;
}

void FNorvaSettingsPlayerView::PreviewPendingValue(const UNorvaSetting* Setting)
{
	const FModelPtr Model = PinModelFor(Setting);
	const FNorvaSettingsModelEntry* Entry = Model ? Model->FindEntry(Setting) : nullptr;
	UNorvaSettingBinding* Binding = Setting ? Setting->GetBinding() : nullptr;
	if (Entry && Entry->bLoaded && Binding)
	{
		// Copied for the reason given in GetFacts: Entry points into the model, and the binding's
		// call may change the value there.
		const FString Value = Entry->Value;
		Binding->CallPreviewPendingValue(Model->MakeContext(), Value);
	}
}

void FNorvaSettingsPlayerView::GetValueTest(const UNorvaSetting* Setting, FText& OutLabel, bool& bOutAvailable) const
{
	// Both results get their "no test" values first, which is what the caller sees when no model
	// holds the setting.
	OutLabel = FText::GetEmpty();
	bOutAvailable = false;
	if (const FModelPtr Model = PinModelFor(Setting))
	{
		Model->GetValueTest(Setting, OutLabel, bOutAvailable);
	}
}

bool FNorvaSettingsPlayerView::RunValueTest(const UNorvaSetting* Setting)
{
	const FModelPtr Model = PinModelFor(Setting);
	// Visibility and enabled state are asked again at the moment of the call, so a test offered
	// earlier does not run after a condition or lock has changed.
	return Model && IsSettingVisible(Setting) && IsSettingEnabled(Setting) && Model->RunValueTest(Setting);
}

bool FNorvaSettingsPlayerView::ResetAllToDefaults()
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	// The two results are kept apart and joined later. With both calls in one "or" expression, a
	// confirmation started by the player's model would keep the shared model from being reset.
	const bool bPlayerStarted = Player && Player->ResetToDefaults(FNorvaSettingsModel::FSettingFilter(), this);
	const bool bSharedStarted = Shared && Shared->ResetToDefaults(FNorvaSettingsModel::FSettingFilter(), this);
	return FinishApply(bPlayerStarted, bSharedStarted);
}

bool FNorvaSettingsPlayerView::ResetCategoryToDefaults(int32 CategoryIndex)
{
	const UNorvaSettingsCollection* Collection = GetCollection();
	if (!Collection || CategoryIndex < 0 || CategoryIndex >= Collection->Categories.Num())
	{
		return false;
	}
	// A setting listed in several categories belongs to the first of them.
	TArray<UNorvaSetting*> InCategory;
	for (const TObjectPtr<UNorvaSetting>& Setting : Collection->Categories[CategoryIndex].Settings)
	{
		// With a setting listed in categories 0 and 2, resetting category 2 leaves it alone and
		// resetting category 0 resets it.
		if (Setting && Collection->FindCategoryIndexOfSetting(Setting.Get()) == CategoryIndex)
		{
			InCategory.Add(Setting.Get());
		}
	}
	const FNorvaSettingsModel::FSettingFilter Filter = MakeListFilter(InCategory);
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	const bool bPlayerStarted = Player && Player->ResetToDefaults(Filter, this);
	const bool bSharedStarted = Shared && Shared->ResetToDefaults(Filter, this);
	return FinishApply(bPlayerStarted, bSharedStarted);
}

// ---------------------------------------------------------------------------
// Apply, confirmation and revert

bool FNorvaSettingsPlayerView::ApplySettings()
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	// Passing this view as the starter lets IsSharedConfirmationMine recognise the confirmation
	// later. Both models are applied before FinishApply announces anything, so the player hears of
	// one start even when two confirmations open.
	const bool bPlayerStarted = Player && Player->Apply(FNorvaSettingsModel::FSettingFilter(), this, true);
	const bool bSharedStarted = Shared && Shared->Apply(FNorvaSettingsModel::FSettingFilter(), this, true);
	return FinishApply(bPlayerStarted, bSharedStarted);
}

bool FNorvaSettingsPlayerView::FinishApply(bool bPlayerStarted, bool bSharedStarted)
{
	const bool bStarted = bPlayerStarted || bSharedStarted;
	// Checked again: a listener of the models may already have answered, and a view flagged as waiting
	// without a confirmation open would never hear an end.
	if (bStarted && IsConfirmationPending())
	{
		// Set before the broadcast: a listener may confirm or revert from inside it, and
		// HandleConfirmationEnded drops the end while this flag is false.
		bAwaitingConfirmation = true;
		OnConfirmationStarted.Broadcast(GetConfirmationSecondsRemaining());
	}
	OnSettingsApplied.Broadcast(IsRestartRequired());
	// Tells whether a confirmation was started, not whether one is still open; it stays true if a
	// listener has already answered.
	return bStarted;
}

void FNorvaSettingsPlayerView::ApplySettingsOf(const TArray<UNorvaSetting*>& InSettings)
{
	const FNorvaSettingsModel::FSettingFilter Filter = MakeListFilter(InSettings);
	if (const FModelPtr Player = PinPlayer())
	{
		// No starter and no confirmation: the changed values are applied and stored at once. A
		// setting applied this way while it awaits an answer loses its kept previous value and
		// leaves that confirmation, which ends if it was the last.
		Player->Apply(Filter, nullptr, false);
	}
	if (const FModelPtr Shared = PinShared())
	{
		Shared->Apply(Filter, nullptr, false);
	}
	OnSettingsApplied.Broadcast(IsRestartRequired());
}

bool FNorvaSettingsPlayerView::ConfirmSettings()
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	const bool bPlayer = Player && Player->IsConfirmationPending() && Player->Confirm();
	// Asked after the player's model has finished, whatever its result, so one answer settles both
	// confirmations. The end raised by the first stays silent in HandleConfirmationEnded while the
	// second is still open.
	const bool bShared = IsSharedConfirmationMine(Shared.Get()) && Shared->Confirm();
	return bPlayer || bShared;
}

bool FNorvaSettingsPlayerView::RevertSettings()
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	// Both models stay pinned through these calls, which raise events whose listeners could
	// otherwise let a model go midway.
	const bool bPlayer = Player && Player->IsConfirmationPending() && Player->Revert(ENorvaSettingsConfirmationResult::Reverted);
	const bool bShared = IsSharedConfirmationMine(Shared.Get()) && Shared->Revert(ENorvaSettingsConfirmationResult::Reverted);
	return bPlayer || bShared;
}

void FNorvaSettingsPlayerView::CancelConfirmations()
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	if (Player && Player->IsConfirmationPending())
	{
		// Puts the previous values back just as RevertSettings does; what differs is the result
		// the listeners receive.
		Player->Revert(ENorvaSettingsConfirmationResult::Cancelled);
	}
	if (IsSharedConfirmationMine(Shared.Get()))
	{
		Shared->Revert(ENorvaSettingsConfirmationResult::Cancelled);
	}
}

bool FNorvaSettingsPlayerView::IsSharedConfirmationMine(const FNorvaSettingsModel* Shared) const
{
	// The model keeps one starter at a time. If view A starts a confirmation and view B then
	// starts one on the same model, B replaces A: this turns false for A, whose ConfirmSettings
	// and RevertSettings no longer touch the shared model.
	return Shared && Shared->IsConfirmationPending() && Shared->GetConfirmationStarter() == this;
}

bool FNorvaSettingsPlayerView::IsConfirmationPending() const
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	return (Player && Player->IsConfirmationPending()) || IsSharedConfirmationMine(Shared.Get());
}

float FNorvaSettingsPlayerView::GetConfirmationSecondsRemaining() const
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	float Seconds = 0.0f;
	if (Player && Player->IsConfirmationPending())
	{
		Seconds = FMath::Max(Seconds, Player->GetConfirmationSecondsRemaining());
	}
	if (IsSharedConfirmationMine(Shared.Get()))
	{
		// The longer time counts, not the sum: with 4 seconds left on the player's confirmation
		// and 9 on the shared one, the result is 9, when the last of them runs out.
		Seconds = FMath::Max(Seconds, Shared->GetConfirmationSecondsRemaining());
	}
	return Seconds;
}

void FNorvaSettingsPlayerView::GetSettingsAwaitingConfirmation(TArray<FNorvaSettingsAwaitingConfirmation>& OutRows) const
{
	// Cleared once here because the model's method only appends; the player's rows come first and
	// the shared ones follow.
	OutRows.Reset();
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	if (Player && Player->IsConfirmationPending())
	{
		Player->GetSettingsAwaitingConfirmation(OutRows);
	}
	if (IsSharedConfirmationMine(Shared.Get()))
	{
		Shared->GetSettingsAwaitingConfirmation(OutRows);
	}
}

bool FNorvaSettingsPlayerView::IsRestartRequired() const
{
	const FModelPtr Player = PinPlayer();
	const FModelPtr Shared = PinShared();
	return (Player && Player->IsRestartRequired()) || (Shared && Shared->IsRestartRequired());
}

void FNorvaSettingsPlayerView::HandleConfirmationEnded(ENorvaSettingsConfirmationResult Result)
{
	// The player hears one end, after the last of their confirmations ended.
	if (!bAwaitingConfirmation || IsConfirmationPending())
	{
		// The model closes its confirmation before it broadcasts the end, so a pending one found
		// here is the other model's. If the player's times out while the shared one is open,
		// nothing is sent; the later end then brings its own result. A view that was not waiting
		// ignores the end of another view's confirmation.
		return;
	}
	// Cleared before the broadcast, so that a listener that applies again at once can set it anew
	// without it being overwritten here.
	bAwaitingConfirmation = false;
	OnConfirmationEnded.Broadcast(Result);
}

void FNorvaSettingsPlayerView::HandleSharedConfirmationStarted(FNorvaSettingsPlayerView* Starter)
{
	// Another player's apply took the shared confirmation over; its answer now decides these values too.
	if (Starter != this)
	{
		// The model has already recorded the new starter, so the shared confirmation no longer
		// counts as this view's. The view hears the end now, unless its player model still has a
		// confirmation open; then it goes on waiting for that one. A start without a starter is
		// treated the same way.
		HandleConfirmationEnded(ENorvaSettingsConfirmationResult::Superseded);
	}
}

/*
 * Plays a list of input steps as Slate input events for one local player, driven by a core ticker.
 * PlayScript copies the list and starts the ticker; TickFrame waits out the frames of the last
 * step, lets go of a pressed key and hands the next step to ApplyStep. A step that needs several
 * visits calls StayOnStep and counts them in PressCount, HoldFrames or PointerRetries. HeldKeys
 * and HeldAxes record what is still down, and Finish, through which scripts end, releases it
 * before telling the owner. Clicks and touches go through SendPointerClick, which first checks
 * that the target is uncovered.
 */
#include "Input/NorvaLabInputPlayer.h"

#include "NorvaLab.h"

#include "Algo/AnyOf.h"

#include "Engine/LocalPlayer.h"
#include "Framework/Application/SlateApplication.h"
#include "GenericPlatform/GenericPlatformInputDeviceMapper.h"
#include "Layout/WidgetPath.h"
#include "Misc/StringUtils.h"
#include "Widgets/SWidget.h"

namespace
{
/** The pointer index Slate gives the mouse cursor. */
constexpr uint32 CursorPointerIndex = 10;
/** A click or touch target gets one try per frame for this many frames in a row to show uncovered. */
constexpr int32 MaxPointerRetries = 180;

FInputDeviceId GetInputDevice(const ULocalPlayer* Player)
{
	IPlatformInputDeviceMapper& Mapper = IPlatformInputDeviceMapper::Get();
	const FInputDeviceId Device = Player ? Mapper.GetPrimaryInputDeviceForUser(Player->GetPlatformUserId()) : INPUTDEVICEID_NONE;
	// Without a player, or when the user has no device paired, the events carry the platform's
	// default device.
	return Device.IsValid() ? Device : Mapper.GetDefaultInputDevice();
}

/** Hands an event along the widget's own path: to the user's captor when it is on the path, else from the widget up to the window. */
template <class F>
FReply RouteAlongPath(const FWidgetPath& Path, int32 UserIndex, uint32 PointerIndex, F&& Handler)
{
	const TArray<FArrangedWidget>& Widgets = Path.GetWidgets();
	const FSlateUser* User = FSlateApplication::Get().GetUser(UserIndex);
	if (const TSharedPtr<SWidget> Captor = User ? User->GetCursorCaptor(PointerIndex) : nullptr)
	{
		for (const FArrangedWidget& Arranged : Widgets)
		{
			if (Arranged.Widget == Captor)
			{
				// The captor's reply is final, handled or not: nothing goes on to its parents.
				return Handler(Arranged);
			}
		}
	}
	for (int32 Index = Widgets.Num() - 1; Index >= 0; --Index)
	{
		const FReply Reply = Handler(Widgets[Index]);
		if (Reply.IsEventHandled())
		{
			return Reply;
		}
	}
	// Reached when no widget up to the window handled the event; a captor outside this path does
	// not stop the walk above.
	return FReply::Unhandled();
}

/** The chain of shown widgets under the point, from the window down: at each level the last-arranged child that holds it. */
bool IsOnTopInOwnWindow(const FWidgetPath& Path, const SWidget* Widget, const FVector2D& Point)
{
	const TSharedPtr<SWindow> Window = Path.GetWindow();
	if (!Window)
	{
		return false;
	}
	// Screen geometry, because Point is in absolute coordinates too and every child geometry below
	// is derived from this one.
	FArrangedWidget Current(Window.ToSharedRef(), Window->GetWindowGeometryInScreen());
	for (;;)
	{
		if (Current.Widget.Get() == Widget)
		{
			return true;
		}
		const TSharedRef<const TArray<FArrangedWidget>> Children = Current.Widget->GetRecordedArrangement(Current.Geometry);
		const FArrangedWidget* Next = nullptr;
		// Later children lie over earlier ones, so the search runs from the end. The first child
		// that holds the point is the only branch followed: whatever its lower siblings contain
		// there is covered by it.
		for (int32 Index = Children->Num() - 1; Index >= 0; --Index)
		{
			const FArrangedWidget& Child = (*Children)[Index];
			// IsVisible is also true for widgets that are shown but not hit-testable. They must
			// count here, since the click's fallback route exists for exactly such targets.
			if (Child.Widget->GetVisibility().IsVisible() && Child.Geometry.IsUnderLocation(Point))
			{
				Next = &Child;
				break;
			}
		}
		if (!Next)
		{
			// The walk ended on a widget with no child under the point and never met the target,
			// so something else lies on top.
			return false;
		}
		Current = *Next;
	}
}
} // namespace

// --- Pointer clicks ---

ENorvaLabPointerResult NorvaLab::SendPointerClick(const TSharedRef<SWidget>& Widget, const ULocalPlayer* Player, bool bTouch)
{
	if (!FSlateApplication::IsInitialized())
	{
		return ENorvaLabPointerResult::NotShown;
	}
	FSlateApplication& Slate = FSlateApplication::Get();
	// The path is built from the window down and holds the geometry of each widget on it. The
	// check of the last widget rejects a path that stops short of the target.
	const FWidgetPath Path = Slate.FindPathToWidget(Widget, EVisibility::Visible);
	if (!Path.IsValid() || Path.GetLastWidget().Widget != Widget)
	{
		return ENorvaLabPointerResult::NotShown;
	}
	const FGeometry& Geometry = Path.GetLastWidget().Geometry;
	const FVector2D Size = Geometry.GetLocalSize();
	// Written as a negated comparison so that a NaN size is refused as well as a zero or negative
	// one.
	if (!(Size.X > 0.0) || !(Size.Y > 0.0))
	{
		return ENorvaLabPointerResult::NotShown;
	}
	// The click lands in the middle: a widget of local size 200 x 50 is hit at local (100, 25),
	// which is then turned into absolute coordinates with the widget's scale and offset.
	const FVector2D Point = Geometry.LocalToAbsolute(Size * 0.5);

	const FInputDeviceId Device = GetInputDevice(Player);
	const uint32 User = uint32(GetSlateUserIndex(Player));
	TSet<FKey> Pressed;
	Pressed.Add(EKeys::LeftMouseButton);
	const FPointerEvent Move(Device, CursorPointerIndex, Point, Point, FVector2D::ZeroVector, TSet<FKey>(), FModifierKeysState(), User);
	// Touch uses pointer index 0 and tells press from release by force, 1 and 0. The mouse uses
	// the cursor's index and lists the left button as pressed on the way down, but no button on
	// the way up.
	const FPointerEvent Press = bTouch
		? FPointerEvent(Device, 0, Point, Point, 1.0f, true, false, false, FModifierKeysState(), 0, User)
		: FPointerEvent(Device, CursorPointerIndex, Point, Point, Pressed, EKeys::LeftMouseButton, 0.f, FModifierKeysState(), User);
	const FPointerEvent Release = bTouch
		? FPointerEvent(Device, 0, Point, Point, 0.0f, false, false, false, FModifierKeysState(), 0, User)
		: FPointerEvent(Device, CursorPointerIndex, Point, Point, TSet<FKey>(), EKeys::LeftMouseButton, 0.f, FModifierKeysState(), User);

	const TSharedPtr<SWindow> Window = Path.GetWindow();
	bool bTopLevel = false;
	for (const TSharedRef<SWindow>& Each : Slate.GetTopLevelWindows())
	{
		bTopLevel = bTopLevel || Each == Window;
	}
	// Only a top-level window is searched under the point. For a target in any other window the
	// path stays empty and the events take the direct route further down.
	const FWidgetPath Under = bTopLevel ? Slate.LocateWindowUnderMouse(Point) : FWidgetPath();
	if (Under.IsValid())
	{
		// The target itself need not be the deepest widget under the point. A text block inside a
		// button still has the button on its path, so clicking the button's centre counts as
		// uncovered.
		if (Under.GetWindow() != Window || !Under.ContainsWidget(Widget.Get()))
		{
			return ENorvaLabPointerResult::Covered;
		}
		// Exactly as a real pointer there: the application finds the same widgets under the point.
		if (bTouch)
		{
			Slate.ProcessTouchStartedEvent(Press);
			Slate.ProcessTouchEndedEvent(Release);
		}
		else
		{
			Slate.ProcessMouseMoveEvent(Move);
			Slate.ProcessMouseButtonDownEvent(Press);
			Slate.ProcessMouseButtonUpEvent(Release);
		}
		return ENorvaLabPointerResult::Sent;
	}

	// Nothing takes the pointer at that point (a widget that is shown but not hit-testable): the application
	// would give the events to nobody, so they go along the widget's own path, once.
	if (!IsOnTopInOwnWindow(Path, Widget.Get(), Point))
	{
		return ENorvaLabPointerResult::Covered;
	}
	const uint32 PointerIndex = Press.GetPointerIndex();
	if (!bTouch)
	{
		// No move event goes through the application on this route, so enter and leave are called
		// by hand around the click. A touch has no hover and gets neither.
		Widget->OnMouseEnter(Geometry, Move);
	}
	const FReply Down = RouteAlongPath(Path, int32(User), PointerIndex, [&](const FArrangedWidget& A) {
		// Each widget is offered the touch first and the mouse version when it leaves the touch
		// unhandled, so widgets that only know mouse buttons react to a touch as well.
		FReply Reply = bTouch ? A.Widget->OnTouchStarted(A.Geometry, Press) : FReply::Unhandled();
		return Reply.IsEventHandled() ? Reply : A.Widget->OnMouseButtonDown(A.Geometry, Press);
	});
	// The reply must be processed before the release is routed: a widget that asks for mouse
	// capture on the press becomes the captor here, and RouteAlongPath then hands the release
	// straight to it.
	Slate.ProcessReply(Path, Down, nullptr, &Press, User);
	const FReply Up = RouteAlongPath(Path, int32(User), PointerIndex, [&](const FArrangedWidget& A) {
		FReply Reply = bTouch ? A.Widget->OnTouchEnded(A.Geometry, Release) : FReply::Unhandled();
		return Reply.IsEventHandled() ? Reply : A.Widget->OnMouseButtonUp(A.Geometry, Release);
	});
	Slate.ProcessReply(Path, Up, nullptr, &Release, User);
	if (!bTouch)
	{
		Widget->OnMouseLeave(Move);
	}
	return ENorvaLabPointerResult::Sent;
}

// --- Focus ---

int32 NorvaLab::GetSlateUserIndex(const ULocalPlayer* Player)
{
	// Index 0 is the answer in three cases: no player, no running Slate, or a controller id that
	// Slate maps to no user.
	if (!Player || !FSlateApplication::IsInitialized())
	{
		return 0;
	}
	return FSlateApplication::Get().GetUserIndexForController(Player->GetControllerId()).Get(0);
}

// Gives a short text for reports. NameWidget is optional; without it the focused widget is named
// by its type.
FString NorvaLab::DescribeFocus(const ULocalPlayer* Player, const TFunction<FString(const TSharedRef<SWidget>&)>& NameWidget)
{
	if (!FSlateApplication::IsInitialized())
	{
		return TEXT("no Slate");
	}
	const FSlateUser* User = FSlateApplication::Get().GetUser(GetSlateUserIndex(Player));
	const TSharedPtr<SWidget> Focused = User ? User->GetFocusedWidget() : nullptr;
	if (!Focused)
	{
		return TEXT("nothing");
	}
	FString Text = NameWidget ? NameWidget(Focused.ToSharedRef()) : Focused->GetTypeAsString();
	// A widget between the window and the focused one has gone: key events routed along the path stop there.
	const TArray<TWeakPtr<SWidget>>& FocusPath = User->GetWeakFocusPath();
	bool bCut = Algo::AnyOf(FocusPath, [](const TWeakPtr<SWidget>& Entry) { return !Entry.Pin(); });
	if (!bCut)
	{
		// Resolved again from the window down: a widget taken out of its parent breaks the path too.
		const FWidgetPath Resolved = FSlateApplication::Get().FindPathToWidget(Focused.ToSharedRef(), EVisibility::All);
		// Differing lengths already mean a cut path. Testing this first also keeps the loop below
		// inside both arrays, since it runs only while bCut is false.
		bCut = !Resolved.IsValid() || Resolved.GetWidgets().Num() != FocusPath.Num();
		for (int32 Index = 0; !bCut && Index < FocusPath.Num(); ++Index)
		{
			bCut = Resolved.GetWidgets()[Index].Widget != FocusPath[Index].Pin();
		}
	}
	if (bCut)
	{
		Text += TEXT(" (its focus path is cut: keys stop before it)");
	}
	return Text;
}

// --- The player ---

bool UNorvaLabInputPlayer::PlayScript(const FNorvaLabInputScript& Script, ULocalPlayer* InPlayer, FNorvaLabOnScriptFinished InOnFinished)
{
	// The ended script's owner may start another one from its OnFinished: that one ends too.
	while (IsPlaying())
	{
		// Finish cancels the ticker before it calls the owner, so a script started from that
		// callback is what keeps the loop going.
		Finish(false);
	}
	if (!FSlateApplication::IsInitialized())
	{
		// From here InOnFinished is dropped without a call, so the false result is the caller's
		// only notice.
		UE_LOG(LogNorvaLab, Warning, "The input script of %d steps was not played: Slate is not running", Script.Steps.Num());
		return false;
	}
	Steps = Script.Steps;
	// A null player is accepted at this point, but the first TickFrame then ends the script with
	// false.
	Player = InPlayer;
	// Kept for the releases at the end, which still reach the player's Slate user after the player is gone.
	LastUserIndex = NorvaLab::GetSlateUserIndex(InPlayer);
	LastDevice = GetInputDevice(InPlayer);
	OnFinished = MoveTemp(InOnFinished);
	StepIndex = 0;
	// The first tick counts this down to 0 and applies step 0 in the same call. An empty script
	// finishes as played on that tick.
	FramesToWait = 1;
	PointerRetries = 0;
	PressCount = 0;
	HoldFrames = 0;
	RanOutNotes.Reset();
	PointerResult = ENorvaLabPointerResult::Sent;
	PointerTarget = NAME_None;
	KeyToRelease = FKey();
	TickerHandle = FTSTicker::GetCoreTicker().AddTicker(FTickerDelegate::CreateWeakLambda(this, [this](float) { return TickFrame(); }));
	return true;
}

// Ends a running script early and tells its owner false; does nothing when no script is playing.
void UNorvaLabInputPlayer::Stop()
{
	if (IsPlaying())
	{
		Finish(false);
	}
}

void UNorvaLabInputPlayer::BeginDestroy()
{
	// Nobody is told, but no key stays down in Slate after the player is gone.
	if (IsPlaying())
	{
		OnFinished.Unbind();
		Finish(false);
	}
	CancelTicker();
	Super::BeginDestroy();
}

// One frame of the script. Returning false ends only the ticker that made this call; a script the
// owner starts from inside Finish runs on a ticker of its own.
bool UNorvaLabInputPlayer::TickFrame()
{
	if (!Player.IsValid())
	{
		Finish(false);
		return false;
	}
	// A Press with Frames 3 sent in tick N sets FramesToWait to 3. Ticks N+1 and N+2 only count
	// down, tick N+3 reaches 0 and sends the key up, and the release takes a frame of its own, so
	// the next step runs in tick N+4.
	if (FramesToWait > 0)
	{
		--FramesToWait;
		if (FramesToWait >= 1)
		{
			return true;
		}
		if (KeyToRelease.IsValid())
		{
			ReleaseKey(KeyToRelease);
			KeyToRelease = FKey();
			FramesToWait = 1;
			return true;
		}
	}
	// Tested after the wait and the release, so the last step gets its full frames and its key
	// comes up before the script counts as played.
	if (StepIndex >= Steps.Num())
	{
		Finish(true);
		return false;
	}
	// A copy, because applying the step sends events, and a handler that starts another script
	// replaces Steps while this one is still in use.
	const FNorvaLabInputStep Step = Steps[StepIndex];
	++StepIndex;
	if (!ApplyStep(Step))
	{
		Finish(false);
		return false;
	}
	return true;
}

// Sets the wait from Frames first; the helpers for repeated, held and pointer steps may then
// overwrite it. False ends the script as not played, and only pointer steps can return it: an
// unmet condition elsewhere just leaves a note.
bool UNorvaLabInputPlayer::ApplyStep(const FNorvaLabInputStep& Step)
{
	FramesToWait = FMath::Max(1, Step.Frames);
	switch (Step.Kind)
	{
	case ENorvaLabInputStepKind::KeyDown:
		if (Step.Key.IsValid())
		{
			SendKey(Step.Key, true);
			// Stays down across later steps until a KeyUp for the same key, or until Finish
			// releases it.
			HeldKeys.AddUnique(Step.Key);
		}
		break;
	case ENorvaLabInputStepKind::KeyUp:
		ReleaseKey(Step.Key);
		break;
	case ENorvaLabInputStepKind::Press:
		if (Step.Repeats > 1)
		{
			ApplyRepeatedPress(Step);
		}
		else
		{
			PressKey(Step.Key);
		}
		break;
	case ENorvaLabInputStepKind::PressUntil:
		ApplyRepeatedPress(Step);
		break;
	case ENorvaLabInputStepKind::Analog:
		SendAnalog(Step.Key, Step.Value);
		// An axis away from zero is recorded so that Finish can centre it again. A value of
		// practically zero means the script has centred it itself.
		if (FMath::Abs(Step.Value) > 0.00000001f)
		{
			if (Step.Key.IsValid())
			{
				HeldAxes.AddUnique(Step.Key);
			}
		}
		else
		{
			HeldAxes.Remove(Step.Key);
		}
		break;
	case ENorvaLabInputStepKind::Click:
	case ENorvaLabInputStepKind::Touch:
		return ApplyPointer(Step);
	case ENorvaLabInputStepKind::Wait:
		break;
	case ENorvaLabInputStepKind::HoldUntil:
		ApplyHold(Step);
		break;
	case ENorvaLabInputStepKind::PressIfShown:
		// Looked up once, without retries. When the target is not shown no key is sent, but the
		// step still takes its frames.
		if (FindWidget && FindWidget(Step.Target))
		{
			PressKey(Step.Key);
		}
		break;
	case ENorvaLabInputStepKind::Type:
		if (FSlateApplication::IsInitialized())
		{
			const uint32 User = uint32(GetUserIndex());
			for (size_t Pos = 0; Pos < size_t(Step.Text.Len());)
			{
				size_t Length = 1;
				const char32_t Character = StringUtils::DecodeCodePointAt(*Step.Text, Pos, Length);
				// Moves on by what the decoder consumed and by at least one, so the loop ends even
				// if it reports a length of zero. The whole text is sent within this one frame.
				Pos += FMath::Max<size_t>(1, Length);
				FSlateApplication::Get().ProcessKeyCharEvent(FCharacterEvent(uint32(Character), FModifierKeysState(), User, false));
			}
		}
		break;
	}
	return true;
}

// One press per visit, with the key released between visits by TickFrame. With Repeats 3, three
// visits press and the fourth finds PressCount at 3, clears it and lets the script move on. For
// PressUntil the condition is tested before the count, so the last press still gets its chance to
// meet it before a note is written.
void UNorvaLabInputPlayer::ApplyRepeatedPress(const FNorvaLabInputStep& Step)
{
	const bool bUntil = Step.Kind == ENorvaLabInputStepKind::PressUntil;
	if (bUntil && IsUntilMet(Step))
	{
		PressCount = 0;
		FramesToWait = 1;
		return;
	}
	if (PressCount >= FMath::Max(1, Step.Repeats))
	{
		// Running out is noted for the owner's report; the script goes on.
		if (bUntil)
		{
			AddRanOutNote(Step, PressCount);
		}
		PressCount = 0;
		FramesToWait = 1;
		return;
	}
	PressKey(Step.Key);
	++PressCount;
	FramesToWait = FMath::Max(1, Step.Frames);
	StayOnStep();
}

// Visited every frame while the key or axis is held, so Frames is a limit and not a fixed length.
// With Frames 3, the key goes down on the first visit, the second and third raise HoldFrames to 2
// and 3, and the fourth notes 3 frames and releases it. Meeting the condition earlier releases it
// on that visit.
void UNorvaLabInputPlayer::ApplyHold(const FNorvaLabInputStep& Step)
{
	FramesToWait = 1;
	const bool bAxis = Step.Key.IsValid() && Step.Key.IsAnalog();
	if (HoldFrames == 0)
	{
		// A condition that is met before the hold starts skips the step, and nothing is sent.
		if (IsUntilMet(Step))
		{
			return;
		}
		if (bAxis)
		{
			SendAnalog(Step.Key, Step.Value);
			HeldAxes.AddUnique(Step.Key);
		}
		else if (Step.Key.IsValid())
		{
			SendKey(Step.Key, true);
			HeldKeys.AddUnique(Step.Key);
		}
		HoldFrames = 1;
		StayOnStep();
		return;
	}
	if (!IsUntilMet(Step))
	{
		if (HoldFrames < FMath::Max(1, Step.Frames))
		{
			++HoldFrames;
			StayOnStep();
			return;
		}
		AddRanOutNote(Step, HoldFrames);
	}
	// Reached both when the condition was met and when the frames ran out. HoldFrames must return
	// to 0 here, or the next hold step would skip its key down.
	if (bAxis)
	{
		SendAnalog(Step.Key, 0.f);
		HeldAxes.Remove(Step.Key);
	}
	else if (Step.Key.IsValid())
	{
		ReleaseKey(Step.Key);
	}
	HoldFrames = 0;
}

// A target that is missing or covered is tried again next frame. Failed tries 1 to 180 stay on the
// step; the 181st stores the last result and the target's name for the owner and ends the script.
// One success clears the count.
bool UNorvaLabInputPlayer::ApplyPointer(const FNorvaLabInputStep& Step)
{
	const TSharedPtr<SWidget> Widget = FindWidget ? FindWidget(Step.Target) : nullptr;
	const ENorvaLabPointerResult Result = Widget
		? NorvaLab::SendPointerClick(Widget.ToSharedRef(), Player.Get(), Step.Kind == ENorvaLabInputStepKind::Touch)
		: ENorvaLabPointerResult::NotShown;
	if (Result == ENorvaLabPointerResult::Sent)
	{
		PointerRetries = 0;
		return true;
	}
	++PointerRetries;
	if (PointerRetries > MaxPointerRetries)
	{
		PointerResult = Result;
		PointerTarget = Step.Target;
		PointerRetries = 0;
		return false;
	}
	FramesToWait = 1;
	StayOnStep();
	return true;
}

bool UNorvaLabInputPlayer::IsUntilMet(const FNorvaLabInputStep& Step) const
{
	if (Step.Until == ENorvaLabInputUntil::StepDone)
	{
		// Without an IsStepDone callback the condition is never met, so such steps run until their
		// limit.
		return IsStepDone && IsStepDone();
	}
	const TSharedPtr<SWidget> Widget = FindWidget ? FindWidget(Step.Target) : nullptr;
	switch (Step.Until)
	{
	case ENorvaLabInputUntil::Shown: return Widget != nullptr;
	// With no FindWidget set, the lookup gives null, so Gone holds at once while Shown never does.
	case ENorvaLabInputUntil::Gone: return Widget == nullptr;
	case ENorvaLabInputUntil::Focused:
	{
		if (!Widget || !FSlateApplication::IsInitialized())
		{
			return false;
		}
		const int32 User = GetUserIndex();
		const FSlateApplication& Slate = FSlateApplication::Get();
		// Focus on a child counts too, because a composite widget often passes its focus to
		// something inside it.
		return Slate.HasUserFocus(Widget.Get(), User).IsSet() || Slate.HasUserFocusedDescendants(Widget.Get(), User);
	}
	default: return false;
	}
}

void UNorvaLabInputPlayer::AddRanOutNote(const FNorvaLabInputStep& Step, int32 Count)
{
	FNorvaLabRanOutNote Note;
	// TickFrame has already moved StepIndex past this step, hence the minus one.
	Note.StepIndex = StepIndex - 1;
	Note.Step = Step;
	Note.Count = Count;
	// Taken now, as the focus may be elsewhere by the time the owner reads the notes.
	Note.FocusText = DescribePlayerFocus();
	RanOutNotes.Add(MoveTemp(Note));
}

FString UNorvaLabInputPlayer::DescribePlayerFocus() const
{
	return Player.IsValid() ? NorvaLab::DescribeFocus(Player.Get(), NameWidget) : FString(TEXT("no player"));
}

// Builds one report line, with steps counted from 1. StepIndex 4, key Enter, target Menu,
// condition Shown and Count 10 give "script step 5 (press Enter until Menu shows) ran out after 10
// presses, focus on nothing" when nothing had focus. A step without a valid key reads as "wait".
FString UNorvaLabInputPlayer::FormatRanOutNote(const FNorvaLabRanOutNote& Note)
{
	const bool bHold = Note.Step.Kind == ENorvaLabInputStepKind::HoldUntil;
	const FString Action = !Note.Step.Key.IsValid()
		? FString(TEXT("wait"))
		: FString::Printf(TEXT("%s %s"), bHold ? TEXT("hold") : TEXT("press"), *Note.Step.Key.ToString());
	const FString Target = Note.Step.Target.ToString();
	FString Condition;
	switch (Note.Step.Until)
	{
	case ENorvaLabInputUntil::Shown: Condition = FString::Printf(TEXT("until %s shows"), *Target); break;
	case ENorvaLabInputUntil::Focused: Condition = FString::Printf(TEXT("until %s has focus"), *Target); break;
	case ENorvaLabInputUntil::Gone: Condition = FString::Printf(TEXT("until %s is gone"), *Target); break;
	default: Condition = TEXT("until the step is done"); break;
	}
	return FString::Printf(TEXT("script step %d (%s %s) ran out after %d %s, focus on %s"), Note.StepIndex + 1, *Action, *Condition,
		Note.Count, bHold ? TEXT("frames") : TEXT("presses"), *Note.FocusText);
}

// The owner is called last, with the keys up and the ticker gone. RanOutNotes, PointerResult and
// PointerTarget are left alone for it to read, until the next PlayScript resets them.
void UNorvaLabInputPlayer::Finish(bool bPlayed)
{
	// Whatever the result, nothing the script pressed stays down.
	for (const FKey& Key : TArray<FKey>(HeldKeys))
	{
		// The loop walks a copy, because a handler of the event may change HeldKeys while it runs.
		SendKey(Key, false);
	}
	for (const FKey& Axis : TArray<FKey>(HeldAxes))
	{
		SendAnalog(Axis, 0.f);
	}
	HeldKeys.Reset();
	HeldAxes.Reset();
	KeyToRelease = FKey();
	HoldFrames = 0;
	CancelTicker();
	// Moved out first: the owner may start the next script from inside it.
	FNorvaLabOnScriptFinished Finished = MoveTemp(OnFinished);
	OnFinished.Unbind();
	Finished.ExecuteIfBound(bPlayed);
}

void UNorvaLabInputPlayer::CancelTicker()
{
	if (TickerHandle.IsValid())
	{
		FTSTicker::RemoveTicker(TickerHandle);
	}
	TickerHandle.Reset();
}

// Asked afresh for each event while the player lives, so a changed controller id is followed
// during a script.
int32 UNorvaLabInputPlayer::GetUserIndex() const { return Player.IsValid() ? NorvaLab::GetSlateUserIndex(Player.Get()) : LastUserIndex; }

FInputDeviceId UNorvaLabInputPlayer::GetDevice() const { return Player.IsValid() ? GetInputDevice(Player.Get()) : LastDevice; }

// Only sends the event. Callers keep HeldKeys up to date themselves, or Finish would miss a key
// that is still down.
void UNorvaLabInputPlayer::SendKey(const FKey& Key, bool bDown) const
{
	if (!Key.IsValid() || !FSlateApplication::IsInitialized())
	{
		return;
	}
	const FKeyEvent Event(Key, FModifierKeysState(), GetDevice(), false, 0, 0, uint32(GetUserIndex()));
	if (bDown)
	{
		FSlateApplication::Get().ProcessKeyDownEvent(Event);
	}
	else
	{
		FSlateApplication::Get().ProcessKeyUpEvent(Event);
	}
}

void UNorvaLabInputPlayer::SendAnalog(const FKey& Key, float InValue) const
{
	if (!Key.IsValid() || !FSlateApplication::IsInitialized())
	{
		return;
	}
	FSlateApplication::Get().ProcessAnalogInputEvent(
		FAnalogInputEvent(Key, FModifierKeysState(), GetDevice(), false, 0, 0, InValue, uint32(GetUserIndex())));
}

// Sends only the key down. TickFrame sends the key up once the step's frames have passed, through
// KeyToRelease, which holds a single key.
void UNorvaLabInputPlayer::PressKey(const FKey& Key)
{
	if (!Key.IsValid())
	{
		return;
	}
	SendKey(Key, true);
	HeldKeys.AddUnique(Key);
	KeyToRelease = Key;
}

void UNorvaLabInputPlayer::ReleaseKey(const FKey& Key)
{
	SendKey(Key, false);
	HeldKeys.Remove(Key);
}

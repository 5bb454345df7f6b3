/*
 * Runs the one Slate application of the process: its start and shutdown, the input pre-processors
 * and the way of each event. Most events go to the pre-processors, then to the widgets, then to
 * the game viewport, and stop at the first that handles them; touches end at the widgets and
 * motion at the pre-processors. Tick makes a frame out of pre-processor ticks, widget ticks, a
 * repaint if one is needed and a cursor query. A handler may shut Slate down in the middle of
 * this, so the routing code and Tick hold a reference to the application and check again before
 * going on.
 */
#include "Framework/Application/SlateApplication.h"
#include "Widgets/Layout/SLayoutWidgets.h"

#include "Windows/WindowsApplication.h"
#include "HAL/IConsoleManager.h"
#include "HAL/PlatformTime.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogSlate, Log, All);

namespace
{
// The switch of the accessibility layer that serves screen readers; announcements are recorded either way.
TAutoConsoleVariable<int32> CVarAccessibilityEnable(TEXT("Accessibility.Enable"), 0,
	TEXT("1: Slate's accessibility layer serves screen readers."));

// Holds the running application; null means Slate is not running. CurrentBaseApplication is set
// and cleared along with it, so the two must change together.
TSharedPtr<FSlateApplication> GCurrentApplication;

// Order in which the pre-processor lists see input.
constexpr EInputPreProcessorType GProcessingOrder[] = {
	EInputPreProcessorType::Engine, EInputPreProcessorType::Editor, EInputPreProcessorType::PreGame, EInputPreProcessorType::Game};
} // namespace

void FSlateApplication::Create()
{
	Create(FWindowsApplication::CreateWindowsApplication());
}

TSharedRef<FSlateApplication> FSlateApplication::Create(const TSharedRef<GenericApplication>& InPlatformApplication)
{
	// A second call keeps the running application and does not use the platform application passed
	// in.
	if (GCurrentApplication)
	{
		UE_LOG(LogSlate, Warning, "Slate is already running; shut it down before creating it again.");
		return GCurrentApplication;
	}
	check(InPlatformApplication);
	// Must be owned by a shared pointer: weak_from_this, used by the routing code and Tick, would
	// otherwise give null and keep nothing alive.
	GCurrentApplication = std::make_shared<FSlateApplication>(InPlatformApplication);
	CurrentBaseApplication = GCurrentApplication.get();
	// Connected last, when the global pointers are already set, so a message that arrives at once
	// finds Slate running.
	InPlatformApplication->SetMessageHandler(GCurrentApplication);
	return GCurrentApplication;
}

void FSlateApplication::Shutdown(bool /*bShutdownPlatform*/)
{
	// Makes a repeated call harmless, and also one made before Create.
	if (!GCurrentApplication)
	{
		return;
	}
	// Released outside the global so that a pre-processor's destructor may ask IsInitialized.
	TSharedPtr<FSlateApplication> Application = std::move(GCurrentApplication);
	GCurrentApplication.reset();
	CurrentBaseApplication = nullptr;
	// The local pointer keeps the application alive through this cleanup, although Get and
	// IsInitialized already treat it as gone.
	Application->Windows.clear();
	Application->Users.clear();
	// An empty handler takes the application's place, so the platform stops delivering messages to
	// it.
	Application->PlatformApplication->SetMessageHandler(TSharedRef<FGenericApplicationMessageHandler>());
	// A routing call further up the stack may still hold the application. With the lists empty,
	// IsRegistered is false for the rest of its snapshot, so no further pre-processor runs.
	for (int32 Type = 0; Type < int32(EInputPreProcessorType::Count); ++Type)
	{
		Application->PreProcessors[Type].clear();
		Application->PreProcessorPriorities[Type].clear();
	}
}

bool FSlateApplication::IsInitialized() { return GCurrentApplication != nullptr; }

// The left and right ratios scale with the width, top and bottom with the height: a left ratio of
// 0.05 at a width of 1920 gives 96.
void FSlateApplication::GetSafeZoneSize(FMargin& SafeZone, const FVector2D& OverrideSize) const
{
	const FMargin Ratios = SSafeZone::GetSafeZoneRatios();
	SafeZone = FMargin(Ratios.Left * float(OverrideSize.X), Ratios.Top * float(OverrideSize.Y), Ratios.Right * float(OverrideSize.X),
		Ratios.Bottom * float(OverrideSize.Y));
}

FSlateApplication& FSlateApplication::Get()
{
	checkf(GCurrentApplication, "FSlateApplication::Get called while Slate is not running.");
	return *GCurrentApplication;
}

// Returns null while Slate is not running, where Get would fail its check.
TSharedPtr<GenericApplication> FSlateApplication::GetPlatformApplication()
{
	return GCurrentApplication ? TSharedPtr<GenericApplication>(GCurrentApplication->PlatformApplication) : nullptr;
}

FSlateApplication::FSlateApplication(const TSharedRef<GenericApplication>& InPlatformApplication)
	: PlatformApplication(InPlatformApplication)
{
}

FSlateApplication::~FSlateApplication() = default;

bool FSlateApplication::OnApplicationActivationChanged(const bool IsActive)
{
	// Compared before the member is overwritten. A repeated notice of the same state neither
	// releases capture nor broadcasts.
	const bool bChanged = bAppIsActive != IsActive;
	bAppIsActive = IsActive;
	if (bChanged && !IsActive)
	{
		// The system takes the pointer away with the focus: no widget may go on thinking it holds it.
		ReleaseAllPointerCapture();
	}
	if (bChanged)
	{
		// Sent after the capture is released, so listeners already find the pointer free.
		ApplicationActivationStateChangedEvent.Broadcast(IsActive);
	}
	return true;
}

bool FSlateApplication::RegisterInputPreProcessor(
	TSharedPtr<IInputProcessor> InputProcessor, const EInputPreProcessorType Type, const int32 Index)
{
	// IsRegistered looks through the lists of all types, so one pre-processor cannot be registered
	// twice, even under different types.
	if (!InputProcessor || Type >= EInputPreProcessorType::Count || IsRegistered(InputProcessor.get()))
	{
		return false;
	}
	TArray<TSharedPtr<IInputProcessor>>& List = PreProcessors[int32(Type)];
	// A negative index, or one past the end, appends. In a list of two, 1 inserts between them,
	// while -1 and 5 both go last.
	const size_t At = (Index < 0 || size_t(Index) > List.size()) ? List.size() : size_t(Index);
	List.insert(List.begin() + At, std::move(InputProcessor));
	// The priorities run parallel to the list: entry N of one belongs to entry N of the other, so
	// each insert or erase must touch both. Registration by index counts as priority 0.
	TArray<int32>& Priorities = PreProcessorPriorities[int32(Type)];
	Priorities.insert(Priorities.begin() + At, 0);
	return true;
}

bool FSlateApplication::RegisterInputPreProcessor(
	TSharedPtr<IInputProcessor> InputProcessor, const FInputPreprocessorRegistrationKey& Key)
{
	// Checked here as well as in the overload called below, because the type indexes an array
	// first.
	if (Key.Type >= EInputPreProcessorType::Count)
	{
		return false;
	}
	const TArray<int32>& Priorities = PreProcessorPriorities[int32(Key.Type)];
	// Finds the first entry of lower priority, so higher ones run earlier and equal ones keep
	// their order of registration. With 10, 5, 5, 0 present, a new 5 goes to index 3, after the
	// other fives.
	const auto Lower = std::find_if(Priorities.begin(), Priorities.end(), [&Key](int32 Priority) { return Priority < Key.Priority; });
	const int32 At = int32(Lower - Priorities.begin());
	if (!RegisterInputPreProcessor(std::move(InputProcessor), Key.Type, At))
	{
		return false;
	}
	// The overload stored 0 at this place; At lies between 0 and the old size, so it is exactly
	// where the entry went.
	PreProcessorPriorities[int32(Key.Type)][At] = Key.Priority;
	return true;
}

bool FSlateApplication::RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index)
{
	return RegisterInputPreProcessor(std::move(InputProcessor), EInputPreProcessorType::Game, Index);
}

void FSlateApplication::UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor)
{
	if (!InputProcessor)
	{
		return;
	}
	for (int32 Type = 0; Type < int32(EInputPreProcessorType::Count); ++Type)
	{
		TArray<TSharedPtr<IInputProcessor>>& List = PreProcessors[Type];
		// Walks backward so that erasing moves only entries already visited. The test comes before
		// the decrement, so an empty list never enters the loop and the unsigned index is never
		// used after wrapping.
		for (size_t Index = List.size(); Index-- > 0;)
		{
			if (List[Index] == InputProcessor)
			{
				List.erase(List.begin() + Index);
				PreProcessorPriorities[Type].erase(PreProcessorPriorities[Type].begin() + Index);
			}
		}
	}
}

// The index counts within the list of this type, not in the overall processing order. It is
// INDEX_NONE for null, a bad type or an unregistered pre-processor.
int32 FSlateApplication::FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const EInputPreProcessorType Type) const
{
	if (!InputProcessor || Type >= EInputPreProcessorType::Count)
	{
		return INDEX_NONE;
	}
	const TArray<TSharedPtr<IInputProcessor>>& List = PreProcessors[int32(Type)];
	auto It = std::find(List.begin(), List.end(), InputProcessor);
	return It == List.end() ? INDEX_NONE : int32(It - List.begin());
}

TSharedPtr<IInputProcessor> FSlateApplication::FindInputPreProcessorByDebugName(const FString& Name) const
{
	for (const TSharedPtr<IInputProcessor>& PreProcessor : GetInputPreProcessors())
	{
		// May be null for a pre-processor without a name, which is then passed over. If several
		// share the name, the first in processing order is returned.
		const TCHAR* DebugName = PreProcessor->GetDebugName();
		if (DebugName && Name == DebugName)
		{
			return PreProcessor;
		}
	}
	return nullptr;
}

// Returns a copy holding shared references, so callers can iterate over it while handlers register
// or remove pre-processors.
TArray<TSharedPtr<IInputProcessor>> FSlateApplication::GetInputPreProcessors() const
{
	TArray<TSharedPtr<IInputProcessor>> All;
	for (EInputPreProcessorType Type : GProcessingOrder)
	{
		const TArray<TSharedPtr<IInputProcessor>>& List = PreProcessors[int32(Type)];
		All.insert(All.end(), List.begin(), List.end());
	}
	return All;
}

// Compares addresses only and never follows the pointer.
bool FSlateApplication::IsRegistered(const IInputProcessor* InputProcessor) const
{
	for (const TArray<TSharedPtr<IInputProcessor>>& List : PreProcessors)
	{
		for (const TSharedPtr<IInputProcessor>& Entry : List)
		{
			if (Entry.get() == InputProcessor)
			{
				return true;
			}
		}
	}
	return false;
}

template <class F>
bool FSlateApplication::RunPreProcessors(F&& Handler)
{
	// The snapshot keeps each pre-processor alive while it runs; one removed
	// meanwhile is skipped, one added meanwhile waits for the next event. A
	// handler may even shut Slate down.
	const TSharedPtr<FSlateApplication> KeepAlive = weak_from_this().lock();
	const TArray<TSharedPtr<IInputProcessor>> Snapshot = GetInputPreProcessors();
	for (const TSharedPtr<IInputProcessor>& PreProcessor : Snapshot)
	{
		// Asked anew for every entry, just before its turn, since an earlier handler may have
		// changed the lists. The first handler to return true keeps the event from the rest.
		if (IsRegistered(PreProcessor.get()) && Handler(*PreProcessor))
		{
			return true;
		}
	}
	return false;
}

template <class F, class W, class G>
bool FSlateApplication::RouteInput(F&& PreProcessorHandler, W&& WidgetHandler, G&& ViewportHandler)
{
	// A pre-processor may shut Slate down: then the event goes no further.
	const TSharedPtr<FSlateApplication> KeepAlive = weak_from_this().lock();
	// Stamped before anything handles the event, so input taken by a pre-processor counts as
	// interaction too.
	LastUserInteractionTime = FPlatformTime::Seconds();
	if (RunPreProcessors(PreProcessorHandler))
	{
		return true;
	}
	// The second test covers a pre-processor that shut Slate down and created it again: the event
	// belongs to the old application. The order matters, since Get fails its check when nothing is
	// running.
	if (!IsInitialized() || &Get() != this)
	{
		return false;
	}
	if (WidgetHandler())
	{
		return true;
	}
	// What no widget handled reaches the game, as the viewport widget passes it on.
	const TSharedPtr<ISlateViewport> Viewport = GameViewport.lock();
	// The viewport is held weakly; once it is gone, the event counts as unhandled.
	return Viewport && ViewportHandler(*Viewport);
}

bool FSlateApplication::ProcessKeyDownEvent(const FKeyEvent& InKeyEvent)
{
	return RouteInput([&](IInputProcessor& P) { return P.HandleKeyDownEvent(*this, InKeyEvent); },
		[&] { return RouteKeyEvent(InKeyEvent, true); },
		[&](ISlateViewport& V) { return V.OnKeyDown(InKeyEvent); });
}

bool FSlateApplication::ProcessKeyUpEvent(const FKeyEvent& InKeyEvent)
{
	return RouteInput([&](IInputProcessor& P) { return P.HandleKeyUpEvent(*this, InKeyEvent); },
		[&] { return RouteKeyEvent(InKeyEvent, false); },
		[&](ISlateViewport& V) { return V.OnKeyUp(InKeyEvent); });
}

bool FSlateApplication::ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent)
{
	return RouteInput([&](IInputProcessor& P) { return P.HandleAnalogInputEvent(*this, InAnalogInputEvent); },
		[&] { return RouteAnalogEvent(InAnalogInputEvent); },
		[&](ISlateViewport& V) { return V.OnAnalogValueChanged(InAnalogInputEvent); });
}

// RouteInput stamps the interaction time, and the guard puts the earlier value back on return.
bool FSlateApplication::ProcessMotionDetectedEvent(const FMotionEvent& MotionEvent)
{
	// A device's motion is not a user's doing.
	const TGuardValue<double> KeepInteraction(LastUserInteractionTime, LastUserInteractionTime);
	return RouteInput([&](IInputProcessor& P) { return P.HandleMotionDetectedEvent(*this, MotionEvent); }, [] { return false; },
		[](ISlateViewport&) { return false; });
}

bool FSlateApplication::ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool /*bIsSynthetic*/)
{
	return RouteInput([&](IInputProcessor& P) { return P.HandleMouseMoveEvent(*this, MouseEvent); },
		[&] { return RoutePointerEvent(EPointerKind::Move, MouseEvent, false); },
		[&](ISlateViewport& V) { return V.OnMouseMove(MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent)
{
	return RouteInput([&](IInputProcessor& P) { return P.HandleMouseButtonDownEvent(*this, MouseEvent); },
		[&] { return RoutePointerEvent(EPointerKind::Down, MouseEvent, false); },
		[&](ISlateViewport& V) { return V.OnMouseButtonDown(MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent)
{
	return RouteInput([&](IInputProcessor& P) { return P.HandleMouseButtonUpEvent(*this, MouseEvent); },
		[&] { return RoutePointerEvent(EPointerKind::Up, MouseEvent, false); },
		[&](ISlateViewport& V) { return V.OnMouseButtonUp(MouseEvent); });
}

bool FSlateApplication::ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent)
{
	// The viewport has no separate double click here: the second press reaches the game as an
	// ordinary button press.
	return RouteInput([&](IInputProcessor& P) { return P.HandleMouseButtonDoubleClickEvent(*this, MouseEvent); },
		[&] { return RoutePointerEvent(EPointerKind::DoubleClick, MouseEvent, false); },
		[&](ISlateViewport& V) { return V.OnMouseButtonDown(MouseEvent); });
}

bool FSlateApplication::ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent)
{
	// Only the pre-processors are given the gesture; widgets and viewport get the wheel event
	// alone.
	return RouteInput(
		[&](IInputProcessor& P) { return P.HandleMouseWheelOrGestureEvent(*this, InWheelEvent, InGestureEvent); },
		[&] { return RoutePointerEvent(EPointerKind::Wheel, InWheelEvent, false); },
		[&](ISlateViewport& V) { return V.OnMouseWheel(InWheelEvent); });
}

void FSlateApplication::Tick(const float DeltaTime)
{
	TSharedRef<ICursor> Cursor = PlatformApplication->Cursor;
	if (!Cursor)
	{
		Cursor = std::make_shared<FGenericCursor>();
	}
	const TSharedPtr<FSlateApplication> KeepAlive = weak_from_this().lock();
	const TArray<TSharedPtr<IInputProcessor>> Snapshot = GetInputPreProcessors();
	for (const TSharedPtr<IInputProcessor>& PreProcessor : Snapshot)
	{
		if (IsRegistered(PreProcessor.get()))
		{
			PreProcessor->Tick(DeltaTime, *this, Cursor);
		}
	}
	// A pre-processor's Tick may have shut Slate down, leaving no windows to tick or paint.
	if (!IsInitialized())
	{
		return;
	}
	// A negative step counts as zero, so the application's clock never runs backward.
	CurrentTime += double(FMath::Max(0.f, DeltaTime));
	LastDeltaTime = DeltaTime;
	TickWidgets(DeltaTime);
	// Counted over every living widget: at worst a volatile widget outside any window costs a repaint.
	const bool bVolatile = SWidget::GetNumVolatileWidgets() > 0;
	// Compared after the widgets ticked, so a change they make is painted in the same frame. If
	// the serial still matches and no widget is volatile, the frame paints nothing.
	if (bVolatile || PaintedSerial != SWidget::GetGlobalInvalidationSerial())
	{
		PaintWindows();
	}
	// Comes after the paint, so the cursor is looked up against this frame's widgets.
	if (bQueryCursorRequested)
	{
		QueryCursor();
	}
}

bool FSlateApplication::ProcessTouchStartedEvent(const FPointerEvent& InTouchEvent)
{
	// A pre-processor may shut Slate down; the widgets then see nothing.
	const TSharedPtr<FSlateApplication> KeepAlive = weak_from_this().lock();
	// Pre-processors see a touch through their mouse button handler. If none takes it, the final
	// true marks the event as a touch for the widget routing.
	return RunPreProcessors([&](IInputProcessor& P) { return P.HandleMouseButtonDownEvent(*this, InTouchEvent); })
		|| RoutePointerEvent(EPointerKind::Down, InTouchEvent, true);
}

bool FSlateApplication::ProcessTouchMovedEvent(const FPointerEvent& InTouchEvent)
{
	// A pre-processor may shut Slate down; the widgets then see nothing.
	const TSharedPtr<FSlateApplication> KeepAlive = weak_from_this().lock();
	return RunPreProcessors([&](IInputProcessor& P) { return P.HandleMouseMoveEvent(*this, InTouchEvent); })
		|| RoutePointerEvent(EPointerKind::Move, InTouchEvent, true);
}

bool FSlateApplication::ProcessTouchEndedEvent(const FPointerEvent& InTouchEvent)
{
	// A pre-processor may shut Slate down; the widgets then see nothing.
	const TSharedPtr<FSlateApplication> KeepAlive = weak_from_this().lock();
	return RunPreProcessors([&](IInputProcessor& P) { return P.HandleMouseButtonUpEvent(*this, InTouchEvent); })
		|| RoutePointerEvent(EPointerKind::Up, InTouchEvent, true);
}


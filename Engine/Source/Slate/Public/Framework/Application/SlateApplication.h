#pragma once
// The Slate application: the one object that receives the platform's input
// and hands it first to the input pre-processors, in order (Engine, then
// Editor, then Game; within a type by index), then to the widgets of its
// windows: pointer events to the widgets under the pointer (or its captor),
// preview events tunnelling from the window down, then bubbling up; key
// events along the focus path of the event's Slate user, and unhandled
// navigation keys move that user's focus. Each frame it runs active timers
// and widget ticks, lays out and paints the windows that changed.
//
// Tests and the demo feed raw input with the Process... functions, which
// answer whether the event was handled.

#include "CoreMinimal.h"
#include "Framework/Application/IInputProcessor.h"
#include "GenericPlatform/GenericApplication.h"
#include "Application/SlateApplicationBase.h"
#include "Framework/Application/NavigationConfig.h"
#include "GenericPlatform/GenericAccessibleInterfaces.h"
#include "Input/Events.h"
#include "Layout/WidgetPath.h"
#include "Slate/SlateViewport.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SWindow.h"

enum class EInputPreProcessorType : uint8
{
	Game,
	Editor,
	Engine,
	/** After Engine and Editor, before Game: screens that watch raw input ahead of the game's own pre-processors. */
	PreGame,
	Count,
};

/** Where a pre-processor goes: its type's list, and in it before every entry of a lower priority. */
struct FInputPreprocessorRegistrationKey
{
	FInputPreprocessorRegistrationKey() = default;
	FInputPreprocessorRegistrationKey(EInputPreProcessorType InType, int32 InPriority = 0) : Type(InType), Priority(InPriority) {}

	EInputPreProcessorType Type = EInputPreProcessorType::Game;
	/** Higher runs earlier; equal priorities keep their registration order. Entries added by index count as 0. */
	int32 Priority = 0;
};

/** One Slate user (a local player): focus, hover, captures and cursor. */
class FSlateUser
{
public:
	explicit FSlateUser(int32 InUserIndex) : UserIndex(InUserIndex) {}
	int32 GetUserIndex() const { return UserIndex; }
	/** The focused widget; null when none. */
	TSharedPtr<SWidget> GetFocusedWidget() const { return FocusPath.empty() ? nullptr : FocusPath.back().lock(); }
	const TArray<TWeakPtr<SWidget>>& GetWeakFocusPath() const { return FocusPath; }
	EFocusCause GetFocusCause() const { return FocusCause; }
	/** Whether the widget has this user's focus and shows it (the focus path answered OnQueryShowFocus so). */
	bool ShouldShowFocus(const SWidget* Widget) const { return bShowFocus && Widget && GetFocusedWidget().get() == Widget; }
	bool IsWidgetInFocusPath(const SWidget* Widget) const;
	bool HasCapture(uint32 PointerIndex = 0) const;
	TSharedPtr<SWidget> GetCursorCaptor(uint32 PointerIndex = 0) const;
	FVector2D GetCursorPosition() const { return CursorPosition; }
	bool IsWidgetDirectlyUnderCursor(const SWidget* Widget) const;
	bool IsWidgetUnderCursor(const SWidget* Widget) const;

private:
	friend class FSlateApplication;
	int32 UserIndex;
	TArray<TWeakPtr<SWidget>> FocusPath;
	EFocusCause FocusCause = EFocusCause::SetDirectly;
	bool bShowFocus = false;
	std::unordered_map<uint32, TArray<TWeakPtr<SWidget>>> CaptorPaths;
	TArray<TWeakPtr<SWidget>> HoverPath;
	FVector2D CursorPosition = FVector2D::ZeroVector;
};

/** A sound played through Slate (recorded; the audio device plays it). */
struct FSlatePlayedSound
{
	FSlateSound Sound;
	int32 UserIndex = 0;
};

class FSlateApplication : public FSlateApplicationBase,
						  public FGenericApplicationMessageHandler,
						  public std::enable_shared_from_this<FSlateApplication>
{
public:
	/** Starts Slate over the Windows application object. */
	static void Create();
	/** Starts Slate over the given platform application; while Slate runs, the running one is returned. */
	static TSharedRef<FSlateApplication> Create(const TSharedRef<GenericApplication>& InPlatformApplication);
	/** Stops Slate: pre-processors are released and Get may no longer be called. */
	static void Shutdown(bool bShutdownPlatform = true);
	static bool IsInitialized();
	/** The application; only while IsInitialized. */
	static FSlateApplication& Get();

	/** The platform application object (an FWindowsApplication unless created otherwise); null without Slate. */
	static TSharedPtr<GenericApplication> GetPlatformApplication();

	explicit FSlateApplication(const TSharedRef<GenericApplication>& InPlatformApplication);
	~FSlateApplication() override;

	/** The title-safe margins for a screen of OverrideSize pixels (the safe zone's ratios of that size). */
	void GetSafeZoneSize(FMargin& SafeZone, const FVector2D& OverrideSize) const;

	/** Whether the application has the focus of the operating system. */
	bool IsActive() const { return bAppIsActive; }
	/** Losing the operating system's focus ends every mouse capture (the captors hear OnMouseCaptureLost) before the event fires. */
	bool OnApplicationActivationChanged(const bool IsActive) override;
	/** Fired when the application gains (true) or loses (false) the operating system's focus. */
	DECLARE_EVENT_OneParam(FSlateApplication, FApplicationActivationStateChangedEvent, const bool /*IsActive*/)
	FApplicationActivationStateChangedEvent& OnApplicationActivationStateChanged() { return ApplicationActivationStateChangedEvent; }

	/** Whether mouse input is turned into touch input. */
	bool IsFakingTouchEvents() const { return bIsFakingTouch || bIsGameFakingTouch; }
	void SetGameIsFakingTouchEvents(const bool bIsFaking) { bIsGameFakingTouch = bIsFaking; }

	/**
	 * Adds a pre-processor of the given type at Index in that type's list
	 * (INDEX_NONE or past the end: at the end). False for a null one or one
	 * already registered.
	 */
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor,
		const EInputPreProcessorType Type = EInputPreProcessorType::Game, const int32 Index = INDEX_NONE);
	/** As above, of the Game type. */
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const int32 Index);
	/** Adds a pre-processor by its registration key. False for a null one or one already registered. */
	bool RegisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor, const FInputPreprocessorRegistrationKey& Key);
	/** Removes it wherever it is; safe while input is being processed (it sees no later handler call). */
	void UnregisterInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor);
	/** Index of a pre-processor in its type's list; INDEX_NONE when it is not there. */
	int32 FindInputPreProcessor(TSharedPtr<IInputProcessor> InputProcessor,
		const EInputPreProcessorType Type = EInputPreProcessorType::Game) const;
	/** The first registered pre-processor whose debug name is Name; null when none. */
	TSharedPtr<IInputProcessor> FindInputPreProcessorByDebugName(const FString& Name) const;
	/** Every pre-processor in the order they see input. */
	TArray<TSharedPtr<IInputProcessor>> GetInputPreProcessors() const;

	bool ProcessKeyDownEvent(const FKeyEvent& InKeyEvent);
	bool ProcessKeyUpEvent(const FKeyEvent& InKeyEvent);
	/** Analog values bubble along the focus path of the event's user (OnAnalogValueChanged), then go to the game viewport. */
	bool ProcessAnalogInputEvent(const FAnalogInputEvent& InAnalogInputEvent);
	/** Motion sensor reports go to the pre-processors only. */
	bool ProcessMotionDetectedEvent(const FMotionEvent& MotionEvent);
	bool ProcessMouseMoveEvent(const FPointerEvent& MouseEvent, bool bIsSynthetic = false);
	bool ProcessMouseButtonDownEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonUpEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseButtonDoubleClickEvent(const FPointerEvent& MouseEvent);
	bool ProcessMouseWheelOrGestureEvent(const FPointerEvent& InWheelEvent, const FPointerEvent* InGestureEvent);

	bool ProcessKeyCharEvent(const FCharacterEvent& InCharacterEvent);
	/** Touches act as the left button for widgets that do not handle touch (pointer index = finger). */
	bool ProcessTouchStartedEvent(const FPointerEvent& InTouchEvent);
	bool ProcessTouchMovedEvent(const FPointerEvent& InTouchEvent);
	bool ProcessTouchEndedEvent(const FPointerEvent& InTouchEvent);

	/**
	 * The game's viewport: input that no pre-processor consumed and no widget handled goes to it. The
	 * application holds it weakly; registering another replaces it.
	 */
	void RegisterGameViewport(TSharedPtr<ISlateViewport> InViewport) { GameViewport = InViewport; }
	void UnregisterGameViewport() { GameViewport.reset(); }
	TSharedPtr<ISlateViewport> GetGameViewport() const { return GameViewport.lock(); }

	/** One Slate frame: pre-processors tick with the platform cursor, then timers, widget ticks, layout and paint. */
	void Tick(const float DeltaTime);

	// Windows
	TSharedRef<SWindow> AddWindow(TSharedRef<SWindow> InSlateWindow);
	void RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy);
	const TArray<TSharedRef<SWindow>>& GetTopLevelWindows() const { return Windows; }
	/** Lays out and paints every window now (Tick does it for windows that changed). */
	void PaintWindows();
	/** How many window paints ran: a paint runs only when something was invalidated. */
	int32 GetPaintCount() const { return PaintCount; }
	/** The renderer draws every painted window. */

	// Users and focus
	/** The user, made on first use. */
	FSlateUser& GetOrCreateUser(int32 UserIndex);
	const FSlateUser* GetUser(int32 UserIndex) const;
	int32 GetNumUsers() const { return int32(Users.size()); }
	/** Moves the user's focus to the widget (which must be in a window and focusable); false otherwise. */
	bool SetUserFocus(uint32 InUserIndex, const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void SetAllUserFocus(const TSharedPtr<SWidget>& WidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly);
	void ClearUserFocus(uint32 InUserIndex, EFocusCause ReasonFocusIsChanging = EFocusCause::Cleared);
	void ClearAllUserFocus(EFocusCause ReasonFocusIsChanging = EFocusCause::Cleared);
	bool SetKeyboardFocus(const TSharedPtr<SWidget>& OptionalWidgetToFocus, EFocusCause ReasonFocusIsChanging = EFocusCause::SetDirectly)
	{
		return SetUserFocus(0, OptionalWidgetToFocus, ReasonFocusIsChanging);
	}
	TSharedPtr<SWidget> GetUserFocusedWidget(uint32 UserIndex) const;
	TSharedPtr<SWidget> GetKeyboardFocusedWidget() const { return GetUserFocusedWidget(0); }
	/**
	 * Fired when a user's focus is about to move, before the widgets hear of it: the focus event (cause
	 * and user), the old path and focused widget, the new path and focused widget (null when cleared).
	 */
	DECLARE_MULTICAST_DELEGATE_FiveParams(FOnFocusChanging, const FFocusEvent&, const FWeakWidgetPath&, const TSharedPtr<SWidget>&,
		const FWidgetPath&, const TSharedPtr<SWidget>&)
	FOnFocusChanging& OnFocusChanging() { return FocusChangingDelegate; }
	/** Moves the user's focus from the focused widget in a direction, as a navigation key does; true when focus moved or a rule stopped it. */
	bool NavigateFromWidget(uint32 UserIndex, EUINavigation NavigationType, ENavigationGenesis Genesis = ENavigationGenesis::User);
	EUINavigation GetNavigationDirectionFromKey(const FKeyEvent& InKeyEvent) const;
	EUINavigationAction GetNavigationActionFromKey(const FKeyEvent& InKeyEvent) const;
	/** The Slate user that a platform controller id drives (one user per controller id here). */
	TOptional<int32> GetUserIndexForController(int32 ControllerId) const { return ControllerId >= 0 ? TOptional<int32>(ControllerId) : TOptional<int32>(); }
	void SetNavigationConfig(TSharedRef<FNavigationConfig> InNavigationConfig) { NavigationConfig = InNavigationConfig; }
	TSharedRef<FNavigationConfig> GetNavigationConfig() const { return NavigationConfig; }
	/** The path from a window to the widget; invalid when it is not shown. */
	FWidgetPath FindPathToWidget(const TSharedRef<SWidget>& InWidget, EVisibility VisibilityFilter = EVisibility::Visible) const;
	/** The widgets under a window point, topmost last. */
	FWidgetPath LocateWindowUnderMouse(const FVector2D& ScreenspaceMouseCoordinate) const;

	// Capture
	bool HasUserMouseCapture(int32 UserIndex) const;
	/** Some user's pointer is captured by the widget. */
	bool DoesWidgetHaveMouseCapture(const TSharedPtr<const SWidget>& Widget) const;
	TSharedPtr<SWidget> GetMouseCaptor() const;
	void ReleaseAllPointerCapture();
	void ReleaseAllPointerCapture(int32 UserIndex);
	FVector2D GetCursorPos() const;
	/** Carries out a reply's requests (capture, cursor lock, focus, navigation) for a user, as after an event along the path. */
	void ProcessReply(const FWidgetPath& CurrentEventPath, const FReply& TheReply, const FWidgetPath* WidgetsUnderMouse,
		const FPointerEvent* InMouseEvent, const uint32 UserIndex = 0);

	// Cursor
	/**
	 * Asks the widgets under the cursor (or the mouse captor's path), leaf
	 * first, which cursor shows; the platform cursor takes the answer, Default
	 * when none gives one. Pointer events and capture changes ask for it at
	 * the next tick.
	 */
	void QueryCursor();
	/** Keeps the platform cursor inside the widget's rectangle; null frees it. */
	void LockCursor(const TSharedPtr<SWidget>& Widget);
	void UnlockCursor() { LockCursor(nullptr); }
	/** The widget the cursor is locked to; null when free. */
	TSharedPtr<SWidget> GetCursorLockWidget() const { return CursorLockWidget.lock(); }
	/** How far (Slate units) a pressed pointer moves before it is a drag. */
	float GetDragTriggerDistance() const { return DragTriggerDistance; }
	void SetDragTriggerDistance(float ScreenPixels) { DragTriggerDistance = ScreenPixels; }

	// Time, sound, accessibility
	double GetCurrentTime() const override { return CurrentTime; }
	float GetDeltaTime() const { return LastDeltaTime; }
	/** Platform seconds of the last key, analog, pointer or touch input a user gave (0 before any). */
	double GetLastUserInteractionTime() const { return LastUserInteractionTime; }
	/** Plays a widget sound for a user; recorded in GetPlayedSounds. */
	void PlaySound(const FSlateSound& SoundToPlay, int32 UserIndex = 0);
	const TArray<FSlatePlayedSound>& GetPlayedSounds() const { return PlayedSounds; }
	void ClearPlayedSounds() { PlayedSounds.clear(); }
	TSharedRef<GenericAccessibleMessageHandler> GetAccessibleMessageHandler() const { return AccessibleMessageHandler; }

	// FSlateApplicationBase
	TOptional<EFocusCause> HasUserFocus(const SWidget* Widget, int32 UserIndex) const override;
	TOptional<EFocusCause> HasAnyUserFocus(const SWidget* Widget) const override;
	bool HasUserFocusedDescendants(const SWidget* Widget, int32 UserIndex) const override;
	bool HasFocusedDescendants(const SWidget* Widget) const override;
	bool IsWidgetDirectlyHovered(const SWidget* Widget) const override;
	bool ShowUserFocus(const SWidget* Widget) const override;

private:
	/** The widgets the paint reaches (shown and not culled), parents first, with their geometry: these tick. */
	struct FPaintedWidgets
	{
		TArray<std::pair<TSharedRef<SWidget>, FGeometry>> Widgets;
		std::unordered_set<const SWidget*> Members;
	};

	bool IsRegistered(const IInputProcessor* InputProcessor) const;
	/** Calls Handler on each pre-processor in order until one consumes the event. */
	template <class F>
	bool RunPreProcessors(F&& Handler);
	/** Pre-processors first, then the widgets; when neither took the event, the game viewport. */
	template <class F, class W, class G>
	bool RouteInput(F&& PreProcessorHandler, W&& WidgetHandler, G&& ViewportHandler);

	enum class EPointerKind : uint8 { Down, Up, Move, DoubleClick, Wheel };
	bool RoutePointerEvent(EPointerKind Kind, const FPointerEvent& Event, bool bTouch);
	bool RouteKeyEvent(const FKeyEvent& Event, bool bDown);
	bool RouteAnalogEvent(const FAnalogInputEvent& Event);
	/** Hands an event to the user's focus path from the focused widget up until one handles it. */
	template <class F>
	bool BubbleAlongFocusPath(uint32 UserIndex, F&& Handler);
	void ProcessReply(const FReply& Reply, const FWidgetPath& Path, uint32 UserIndex, uint32 PointerIndex);
	void UpdateHover(FSlateUser& User, const FWidgetPath& NewPath, const FPointerEvent& Event);
	bool SetUserFocusPath(FSlateUser& User, const FWidgetPath& NewPath, EFocusCause Cause);
	bool AttemptNavigation(FSlateUser& User, const FNavigationEvent& Event);
	TSharedPtr<SWidget> FindNextFocusable(const FWidgetPath& FocusPath, EUINavigation Direction, const FSlateRect& Boundary,
		bool bWrap) const;
	void ReleaseCapture(FSlateUser& User, uint32 PointerIndex);
	void TickWidgets(float DeltaTime);
	/**
	 * Reads bound widget state, then, when some layout changed since the last time, measures and arranges what
	 * was marked and records the widgets paint reaches.
	 */
	void UpdateLayout() const;

	TSharedRef<GenericApplication> PlatformApplication;
	TArray<TSharedRef<SWindow>> Windows;
	TArray<TUniquePtr<FSlateUser>> Users;
	TSharedRef<FNavigationConfig> NavigationConfig = std::make_shared<FNavigationConfig>();
	TSharedRef<GenericAccessibleMessageHandler> AccessibleMessageHandler = std::make_shared<GenericAccessibleMessageHandler>();
	TArray<FSlatePlayedSound> PlayedSounds;
	double CurrentTime = 0.0;
	double LastUserInteractionTime = 0.0;
	float LastDeltaTime = 0.f;
	uint64 PaintedSerial = 0;
	int32 PaintCount = 0;
	/** The layout serial the painted widgets below were recorded at (0: never). */
	mutable uint64 ArrangedSerial = 0;
	/** The localisation revision the texts were last measured at. */
	mutable uint64 MeasuredTextRevision = 0;
	/** Replaced, never changed in place, so that a walk over it survives a layout its widgets cause. */
	mutable TSharedRef<const FPaintedWidgets> PaintedWidgets = std::make_shared<const FPaintedWidgets>();
	TArray<TSharedPtr<IInputProcessor>> PreProcessors[int32(EInputPreProcessorType::Count)];
	/** The registration priority of each entry of PreProcessors, same index. */
	TArray<int32> PreProcessorPriorities[int32(EInputPreProcessorType::Count)];
	TWeakPtr<ISlateViewport> GameViewport;
	bool bAppIsActive = true;
	FApplicationActivationStateChangedEvent ApplicationActivationStateChangedEvent;
	FOnFocusChanging FocusChangingDelegate;
	bool bIsFakingTouch = false;
	bool bIsGameFakingTouch = false;
	float DragTriggerDistance = 5.f;
	bool bQueryCursorRequested = false;
	TWeakPtr<SWidget> CursorLockWidget;
};

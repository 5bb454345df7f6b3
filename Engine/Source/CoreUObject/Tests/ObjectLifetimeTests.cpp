// Lifetime: what the collector keeps, what it destroys, and weak references.
#include "CoreUObjectTestTypes.h"

#include "Misc/OutputDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// Gives each test one rooted node to hang references on, so whether an object survives a
// collection depends on what the test attached to Holder.
class ObjectLifetime : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Holder = NewObject<UTestNode>();
		Holder->AddToRoot();
		// Cleared at the start of each test so that objects destroyed by earlier tests are not
		// counted; the destruction test expects exactly two entries.
		FDestroyLog::Clear();
	}
	void TearDown() override
	{
		// The root has to go before the collection, or Holder and everything it references would
		// stay alive into the next test.
		Holder->RemoveFromRoot();
		CollectGarbage();
	}
	UTestNode* Holder = nullptr;
};

// One way of holding a reference: Set must make Holder the only thing that keeps the target, and
// Clear must undo it completely, since the test expects the target to die right after Clear.
struct FReferenceCase
{
	const char* Name;
	std::function<void(UTestNode*, UObject*)> Set;
	std::function<void(UTestNode*)> Clear;
};
} // namespace

TEST_F(ObjectLifetime, ReflectedReferencesKeepObjectsUntilCleared)
{
	const FReferenceCase Cases[] = {
		{"pointer", [](UTestNode* H, UObject* T) { H->Ref = T; }, [](UTestNode* H) { H->Ref = nullptr; }},
		{"array of TObjectPtr", [](UTestNode* H, UObject* T) { H->Items.push_back(T); }, [](UTestNode* H) { H->Items.clear(); }},
		{"map value", [](UTestNode* H, UObject* T) { H->ByName.FindOrAdd(FName("Key")) = T; }, [](UTestNode* H) { H->ByName.Empty(); }},
		{"map key", [](UTestNode* H, UObject* T) { H->Keyed.FindOrAdd(T) = 1; }, [](UTestNode* H) { H->Keyed.Empty(); }},
		{"set", [](UTestNode* H, UObject* T) { H->Set.Add(T); }, [](UTestNode* H) { H->Set.Empty(); }},
		{"structure member", [](UTestNode* H, UObject* T) { H->Holder.Object = T; }, [](UTestNode* H) { H->Holder.Object = nullptr; }},
		{"array of structures holding arrays",
			[](UTestNode* H, UObject* T) {
				// The reference goes into the second element, so the collector must step past an
				// empty structure and then into an array nested in the next one.
				H->Holders.resize(2);
				H->Holders[1].List.push_back(T);
			},
			[](UTestNode* H) { H->Holders.clear(); }},
	};
	for (const FReferenceCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		UTestNode* Target = NewObject<UTestNode>();
		// Target is a plain local that the collector knows nothing of. It stays in scope through
		// both collections, yet only the reference made by Set decides whether the object lives.
		const TWeakObjectPtr<UTestNode> Weak = Target;
		Case.Set(Holder, Target);
		CollectGarbage();
		ASSERT_TRUE(Weak.IsValid());
		EXPECT_EQ(Weak.Get(), Target);
		Case.Clear(Holder);
		CollectGarbage();
		EXPECT_FALSE(Weak.IsValid());
		EXPECT_EQ(Weak.Get(), nullptr);
	}
}

TEST_F(ObjectLifetime, UnreportedAndWeakPointersDoNotKeepObjects)
{
	UTestNode* Target = NewObject<UTestNode>();
	const TWeakObjectPtr<UTestNode> Weak = Target;
	Holder->Unreported = Target;
	Holder->Weak = Target;
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
	EXPECT_FALSE(Holder->Weak.IsValid());
	Holder->Unreported = nullptr; // dangling: never used again
}

TEST_F(ObjectLifetime, MarkAsGarbageWinsOverReferences)
{
	UTestNode* Target = NewObject<UTestNode>();
	// Three kinds of reference are set up, a pointer, an array element and a structure member,
	// because the collector has to null each of them in place later.
	Holder->Ref = Target;
	Holder->Items.push_back(Target);
	Holder->Holder.Object = Target;
	const TWeakObjectPtr<UTestNode> Weak = Target;
	Target->MarkAsGarbage();
	EXPECT_FALSE(Weak.IsValid()) << "weak references empty as soon as the object is marked";
	EXPECT_FALSE(IsValid(Target));
	// Passing true asks for the object even when it is marked as garbage. It still answers here
	// because marking leaves the object in memory until the collection, after which the same call
	// gives null.
	EXPECT_EQ(Weak.Get(true), Target);
	CollectGarbage();
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_EQ(Holder->Ref, nullptr) << "the collector clears references to what it destroyed";
	// The dead element is nulled and not removed, so the array keeps its length and the indices of
	// other elements do not shift.
	EXPECT_EQ(Holder->Items.size(), 1u);
	EXPECT_EQ(Holder->Items[0], nullptr);
	EXPECT_EQ(Holder->Holder.Object, nullptr);
}

TEST_F(ObjectLifetime, RootedObjectsRefuseMarkAsGarbage)
{
	FScopedOutputDeviceCapture Log;
	// SetUp rooted Holder, so the request is refused: the object stays valid and one line
	// mentioning the root is logged.
	Holder->MarkAsGarbage();
	EXPECT_TRUE(IsValid(Holder));
	EXPECT_EQ(Log.Count("root"), 1);
	UClass* Class = UTestNode::StaticClass();
	Class->MarkAsGarbage();
	CollectGarbage();
	EXPECT_TRUE(IsValid(Class));
	EXPECT_TRUE(IsValid(GetDefault<UTestNode>()));
}

TEST_F(ObjectLifetime, PlainOwnersReportThroughGCObjectAndStrongPointers)
{
	// A plain C++ owner has no reflected properties to walk, so it names its references itself
	// through AddReferencedObjects. One member is const and one is not, to cover both kinds of
	// pointer.
	struct FKeeper : FGCObject
	{
		UObject* Kept = nullptr;
		const UObject* KeptConst = nullptr;
		void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			Collector.AddReferencedObject(Kept);
			Collector.AddReferencedObject(KeptConst);
		}
		FString GetReferencerName() const override { return "FKeeper"; }
	};
	TWeakObjectPtr<UTestNode> ByKeeper, ByStrong;
	TWeakObjectPtr<const UTestNode> ByConst;
	{
		FKeeper Keeper;
		Keeper.Kept = NewObject<UTestNode>();
		ByKeeper = static_cast<UTestNode*>(Keeper.Kept);
		Keeper.KeptConst = NewObject<UTestNode>();
		ByConst = static_cast<const UTestNode*>(Keeper.KeptConst);
		TStrongObjectPtr<UTestNode> Strong(NewObject<UTestNode>());
		ByStrong = Strong.Get();
		TStrongObjectPtr<UTestNode> Copy = Strong;
		// Copy has its own hold on the object, so resetting the first pointer must not release it.
		Strong.Reset();
		CollectGarbage();
		EXPECT_TRUE(ByKeeper.IsValid());
		EXPECT_TRUE(ByConst.IsValid());
		EXPECT_TRUE(ByStrong.IsValid()) << "the copy still holds it";
	}
	// Keeper and Copy were destroyed at the end of the scope above, which ends their reports;
	// nothing else refers to the three objects.
	CollectGarbage();
	EXPECT_FALSE(ByKeeper.IsValid());
	EXPECT_FALSE(ByConst.IsValid());
	EXPECT_FALSE(ByStrong.IsValid());
}

TEST_F(ObjectLifetime, EngineRootHookKeepsObjects)
{
	UObject* Kept = NewObject<UTestNode>();
	const TWeakObjectPtr<UObject> Weak = Kept;
	// The lambda captures Kept by reference, so the hook has to be removed before this function
	// returns; a later collection would otherwise read a local that is gone.
	const FDelegateHandle Handle = FCoreUObjectDelegates::GetGarbageCollectRoots().AddLambda(
		[&Kept](FReferenceCollector& Collector) { Collector.AddReferencedObject(Kept); });
	CollectGarbage();
	EXPECT_TRUE(Weak.IsValid());
	FCoreUObjectDelegates::GetGarbageCollectRoots().Remove(Handle);
	CollectGarbage();
	EXPECT_FALSE(Weak.IsValid());
}

TEST_F(ObjectLifetime, OuterChainKeepsOutersAndGarbageOuterTakesItsInners)
{
	UTestNode* Outer = NewObject<UTestNode>(GetTransientPackage(), FName("OuterNode"));
	UTestNode* Inner = NewObject<UTestNode>(Outer, FName("InnerNode"));
	const TWeakObjectPtr<UTestNode> WeakOuter = Outer, WeakInner = Inner;
	// Only the inner object is referenced. The outer survives the first collection purely because
	// its inner is alive.
	Holder->Ref = Inner;
	CollectGarbage();
	EXPECT_TRUE(WeakOuter.IsValid()) << "a live object keeps its outer";
	// Holder still references the inner when its outer is marked. The inner dies all the same, and
	// the reference to it is cleared.
	Outer->MarkAsGarbage();
	CollectGarbage();
	EXPECT_FALSE(WeakOuter.IsValid());
	EXPECT_FALSE(WeakInner.IsValid()) << "nothing outlives its outer";
	EXPECT_EQ(Holder->Ref, nullptr);
}

TEST_F(ObjectLifetime, BeginDestroyRunsOnlyInsideTheCollection)
{
	UTestNode* A = NewObject<UTestNode>(GetTransientPackage(), FName("DestroyedA"));
	A->MarkAsGarbage();
	EXPECT_TRUE(FDestroyLog::Names().empty()) << "marking destroys nothing yet";
	// This one is neither marked nor referenced, so the two log entries cover both ways of dying:
	// A by its mark, B by being unreachable.
	NewObject<UTestNode>(GetTransientPackage(), FName("DestroyedB"));
	CollectGarbage();
	ASSERT_EQ(FDestroyLog::Names().size(), 2u);
	EXPECT_EQ(FDestroyLog::InsideCollection(), (TArray<bool>{true, true}));
	CollectGarbage();
	EXPECT_EQ(FDestroyLog::Names().size(), 2u) << "once per object";
}

TEST_F(ObjectLifetime, WeakIdentitySurvivesReuseOfTheSlot)
{
	UTestNode* First = NewObject<UTestNode>();
	// The number is copied out now because First must not be dereferenced once the collection has
	// destroyed it.
	const int32 Slot = First->GetUniqueID();
	const TWeakObjectPtr<UTestNode> WeakFirst = First;
	CollectGarbage();
	// Nothing else may be created between the collection and this line, since the test expects
	// this very object to take the slot just freed.
	UTestNode* Second = NewObject<UTestNode>();
	Holder->Ref = Second;
	EXPECT_EQ(Second->GetUniqueID(), Slot) << "the freed slot is used again";
	EXPECT_FALSE(WeakFirst.IsValid());
	// Both weak pointers refer to the same slot number, so the comparison has to rest on more than
	// the slot to tell the old object from the new one.
	EXPECT_NE(WeakFirst, TWeakObjectPtr<UTestNode>(Second));
}

TEST_F(ObjectLifetime, CoreDelegateObjectBindingsDieWithTheObject)
{
	UTestNode* Target = NewObject<UTestNode>();
	// Holder keeps the target alive throughout, so the bindings can only be lost through the mark
	// and not through a collection.
	Holder->Ref = Target;
	TMulticastDelegate<void()> Event;
	Event.AddUObject(Target, &UTestNode::Touch);
	int32 Lambdas = 0;
	Event.AddWeakLambda(Target, [&Lambdas] { ++Lambdas; });
	TDelegate<void()> Single = TDelegate<void()>::CreateUObject(Target, &UTestNode::Touch);
	Event.Broadcast();
	// Single is bound to the same method but is not run, so the broadcast alone accounts for the
	// one touch.
	EXPECT_EQ(Target->Touches, 1);
	EXPECT_EQ(Lambdas, 1);
	Target->MarkAsGarbage();
	EXPECT_FALSE(Event.IsBound());
	EXPECT_FALSE(Single.IsBound());
	// Broadcasting with only dead bindings must do nothing; the lambda's counter stays at 1.
	Event.Broadcast();
	EXPECT_EQ(Lambdas, 1);
}

TEST_F(ObjectLifetime, NamesAndPathsFollowTheEngine)
{
	UPackage* Package = CreatePackage("/Game/Tests/PathPackage");
	UTestNode* Asset = NewObject<UTestNode>(Package, FName("Asset"));
	UTestNode* Sub = NewObject<UTestNode>(Asset, FName("Sub"));
	UTestNode* Leaf = NewObject<UTestNode>(Sub, FName("Leaf"));
	Holder->Ref = Leaf;
	EXPECT_EQ(Asset->GetPathName(), "/Game/Tests/PathPackage.Asset");
	// A dot follows the package, a colon follows the first object inside it, and deeper levels are
	// joined by dots again.
	EXPECT_EQ(Leaf->GetPathName(), "/Game/Tests/PathPackage.Asset:Sub.Leaf");
	EXPECT_EQ(Leaf->GetFullName(), "TestNode /Game/Tests/PathPackage.Asset:Sub.Leaf");
	// Given an outer to stop at, the path leaves out that outer and everything above it.
	EXPECT_EQ(Leaf->GetPathName(Asset), "Sub.Leaf");
	EXPECT_EQ(Leaf->GetTypedOuter<UPackage>(), Package);
	// The search starts at the object's outer and goes upwards, so Leaf does not match itself and
	// the nearest node, Sub, wins over Asset.
	EXPECT_EQ(Leaf->GetTypedOuter<UTestNode>(), Sub);
	EXPECT_EQ(Leaf->GetPackage(), Package);
	EXPECT_EQ(Leaf->GetOutermostObject(), Asset);
	EXPECT_TRUE(Leaf->IsIn(Asset));
	EXPECT_EQ(FindObject<UTestNode>(nullptr, "/Game/Tests/PathPackage.Asset:Sub.Leaf"), Leaf);
	EXPECT_EQ(FindObject<UTestNode>(Asset, "Sub.Leaf"), Leaf);
	EXPECT_EQ(GetNameSafe(nullptr), "None");
	EXPECT_EQ(GetPathNameSafe(nullptr), "None");
	EXPECT_EQ(GetPathNameSafe(Leaf), Leaf->GetPathName());
	EXPECT_EQ(GetTransientPackage()->GetPathName(), "/Engine/Transient");
	EXPECT_EQ(GetDefault<UTestNode>()->GetPathName(), "/Script/CoreUObjectTests.Default__TestNode");

	const FName Unique = MakeUniqueObjectName(Asset, UTestNode::StaticClass());
	EXPECT_EQ(Unique.GetPlainNameString(), "TestNode");
	UTestNode* Named = NewObject<UTestNode>(Asset, Unique);
	ASSERT_NE(Named, nullptr);
	// Named now occupies the first generated name under Asset, so asking again has to give a
	// different one.
	EXPECT_NE(MakeUniqueObjectName(Asset, UTestNode::StaticClass()), Unique);
	UTestNode* Anonymous = NewObject<UTestNode>(Asset);
	EXPECT_EQ(Anonymous->GetFName().GetPlainNameString(), "TestNode");
	EXPECT_NE(Anonymous->GetFName(), Named->GetFName());
}

TEST_F(ObjectLifetime, NewObjectRefusesBadRequestsCleanly)
{
	UTestNode* Existing = NewObject<UTestNode>(Holder, FName("Taken"));
	ASSERT_NE(Existing, nullptr);
	FScopedOutputDeviceCapture Log;
	EXPECT_EQ(NewObject<UTestNode>(Holder, FName("Taken")), nullptr);
	EXPECT_EQ(NewObject<UTestNode>(Holder, FName("Bad.Name")), nullptr);
	EXPECT_EQ(NewObject<UTestNode>(Holder, FName("Bad:Name")), nullptr);
	EXPECT_EQ(NewObject<UTestNode>(Holder, static_cast<UClass*>(nullptr)), nullptr);
	EXPECT_EQ(NewObject<UTestNode>(Holder, UTestCalc::StaticClass()), nullptr) << "a class that is not a T";
	EXPECT_EQ(NewObject<UTestAbstractBase>(), nullptr);
	EXPECT_EQ(Log.Count("abstract class is not allowed"), 1);
	// Six requests were refused: the taken name, two names with path separators, the null class,
	// the wrong class and the abstract one. Each has to log at least one line.
	EXPECT_GE(Log.GetLines().size(), 6u);
	// The refused request for the same name must leave the first object in place and findable.
	EXPECT_EQ(FindObject<UTestNode>(Holder, "Taken"), Existing);
}

TEST_F(ObjectLifetime, SubobjectsMadeInConstructorsAndRename)
{
	UTestOwner* Owner = NewObject<UTestOwner>(Holder, FName("Owner"));
	ASSERT_NE(Owner, nullptr);
	EXPECT_EQ(Owner->ClassSeenInConstructor, UTestOwner::StaticClass()) << "identity is set before the constructor body";
	EXPECT_EQ(Owner->NameSeenInConstructor, "Owner");
	ASSERT_NE(Owner->Child, nullptr);
	EXPECT_EQ(Owner->Child->GetOuter(), Owner);
	EXPECT_EQ(Owner->Child->GetName(), "Child");
	EXPECT_TRUE(Owner->Child->HasAnyFlags(RF_DefaultSubObject));
	// The class default object builds its own child through the same constructor, and that child
	// has to count as a template too.
	EXPECT_TRUE(GetDefault<UTestOwner>()->Child->IsTemplate());
	const TWeakObjectPtr<UTestNode> Child = Owner->Child.Get();
	Holder->Items.push_back(Owner);
	CollectGarbage();
	EXPECT_TRUE(Child.IsValid()) << "kept through the owner's property";

	// A subclass picks another class for its base's sub-object by name; one that is no node is refused.
	UTestSpecialOwner* Special = NewObject<UTestSpecialOwner>(Holder, FName("Special"));
	ASSERT_NE(Special->Child, nullptr);
	EXPECT_EQ(Special->Child->GetClass(), UTestSpecialNode::StaticClass());
	EXPECT_EQ(Special->Child->GetName(), "Child");
	EXPECT_EQ(NewObject<UTestOwner>(Holder, FName("Plain"))->Child->GetClass(), UTestNode::StaticClass()) << "only for that subclass";
	{
		FScopedOutputDeviceCapture WrongLog;
		UTestWrongOwner* Wrong = NewObject<UTestWrongOwner>(Holder, FName("Wrong"));
		ASSERT_NE(Wrong->Child, nullptr);
		// When the chosen class is refused, the child is still made, with the class the base asked
		// for, so the pointer is not left null.
		EXPECT_EQ(Wrong->Child->GetClass(), UTestNode::StaticClass());
		EXPECT_EQ(WrongLog.Count("is not a TestNode"), 1);
	}

	UTestNode* Outer = NewObject<UTestNode>(Holder, FName("RenameOuter"));
	UTestNode* Moved = NewObject<UTestNode>(Holder, FName("Movable"));
	// Name and outer change in one call, so the lookups below check both ends: found under the new
	// place, gone from the old one.
	ASSERT_TRUE(Moved->Rename("Moved", Outer));
	EXPECT_EQ(Moved->GetOuter(), Outer);
	EXPECT_EQ(FindObject<UTestNode>(Outer, "Moved"), Moved);
	EXPECT_EQ(FindObject<UTestNode>(Holder, "Movable"), nullptr);
	FScopedOutputDeviceCapture Log;
	// Moved now lives inside Outer, so allowing this would make the outer chain a loop, and a walk
	// up it would have no end.
	EXPECT_FALSE(Outer->Rename(nullptr, Moved)) << "an object cannot move into its own inner";
	UTestNode* Other = NewObject<UTestNode>(Outer, FName("Other"));
	// No outer is passed, so Other stays inside Outer, where the rename above has already used the
	// name Moved.
	EXPECT_FALSE(Other->Rename("Moved")) << "the name is taken";
	Holder->Ref = Outer;
}

TEST_F(ObjectLifetime, WeakPointersMadeOnAnotherThreadWhileObjectsComeAndGo)
{
	// A worker makes weak pointers to a live object while the game thread
	// creates and collects others; each must name the object it was made from.
	std::atomic<bool> bStop{false};
	// The game thread must not look at the vector while the worker is appending to it, so this
	// separate atomic says when the first entry exists. The vector itself is read only after the
	// join.
	std::atomic<size_t> MadeCount{0};
	std::vector<TWeakObjectPtr<UTestNode>> Made;
	std::thread Worker([&] {
		// The cap keeps the vector from growing without limit if the rounds below take long.
		while (!bStop && Made.size() < 100000)
		{
			// Holder is rooted, so it stays alive through the collections that run while this
			// thread reads it.
			Made.emplace_back(Holder);
			++MadeCount;
		}
	});
	// An optimised build can finish the rounds before the worker starts: let it begin first.
	while (MadeCount == 0)
	{
		std::this_thread::yield();
	}
	for (int32 Round = 0; Round < 50; ++Round)
	{
		for (int32 I = 0; I < 20; ++I)
		{
			NewObject<UTestNode>();
		}
		CollectGarbage();
	}
	bStop = true;
	Worker.join();
	ASSERT_FALSE(Made.empty());
	for (const TWeakObjectPtr<UTestNode>& Weak : Made)
	{
		EXPECT_EQ(Weak.Get(), Holder);
	}
}

TEST(ObjectSystemState, UpWhileTheProgramRunsAndDownInsideAnExitScope)
{
	EXPECT_TRUE(UObjectInitialized());
	{
		NorvaUObject::FScopedObjectSystemExitForTesting Exit;
		EXPECT_FALSE(UObjectInitialized());
		{
			NorvaUObject::FScopedObjectSystemExitForTesting Nested;
			EXPECT_FALSE(UObjectInitialized());
		}
		// The inner scope restores the state it saw on entry, which was already down. If it simply
		// switched the system back on, this check would fail while the outer scope is still open.
		EXPECT_FALSE(UObjectInitialized()) << "a nested scope gives back what it found";
	}
	EXPECT_TRUE(UObjectInitialized());
}

TEST_F(ObjectLifetime, NamesFindTheirObjectsWhileManyComeAndGo)
{
	// Enough objects to grow the name tables several times, destroyed in an order unlike their making.
	UTestNode* Outers[3] = {NewObject<UTestNode>(), NewObject<UTestNode>(), NewObject<UTestNode>()};
	for (UTestNode* Outer : Outers)
	{
		// The outers have to be held explicitly: an outer without a surviving inner would be
		// collected, and the lookups and re-creations below use all three.
		Holder->Items.Add(Outer);
	}
	struct FMade
	{
		UTestNode* Outer;
		FName Name;
		TWeakObjectPtr<UTestNode> Object;
		bool bKept;
	};
	TArray<FMade> Made;
	for (int32 I = 0; I < 3000; ++I)
	{
		// Odd rounds share given names across outers. Rounds 1, 3 and 5 go to outers 1, 0 and 2
		// and all take number 1, rounds 7, 9 and 11 take number 2, so a given name is not repeated
		// under the same outer.
		UTestNode* Outer = Outers[I % 3];
		// Given names (the same three under every outer) and names the system makes up.
		UTestNode* Object = I % 2 ? NewObject<UTestNode>(Outer, FName("Given", I / 6 + 1)) : NewObject<UTestNode>(Outer);
		// Keeps the rounds whose remainder by 5 is 0 or 3, which is 1200 of 3000, so survivors and
		// victims are interleaved. Round 3 gives 21 % 5 = 1 and is kept; round 2 gives 14 % 5 = 4
		// and is not.
		const bool bKept = (I * 7) % 5 < 2;
		if (bKept)
		{
			Holder->Items.Add(Object);
		}
		// The name is stored by value because the object may be gone when the lookup needs it.
		Made.Add({Outer, Object->GetFName(), Object, bKept});
	}
	CollectGarbage();
	for (const FMade& Entry : Made)
	{
		ASSERT_EQ(Entry.Object.IsValid(), Entry.bKept);
		// The same given name can belong to a live object under another outer, so a dead entry
		// must yield null and not that namesake.
		EXPECT_EQ(StaticFindObjectFast(nullptr, Entry.Outer, Entry.Name), Entry.bKept ? Entry.Object.Get() : nullptr) << Entry.Name.ToString();
	}
	// Room made by the destroyed ones is taken again under the same names.
	for (const FMade& Entry : Made)
	{
		if (!Entry.bKept)
		{
			EXPECT_NE(NewObject<UTestNode>(Entry.Outer, Entry.Name), nullptr) << Entry.Name.ToString();
		}
	}
}

TEST_F(ObjectLifetime, AShortNameFindsTheEarliestLiveObjectOfThatName)
{
	UTestNode* Outers[3] = {NewObject<UTestNode>(), NewObject<UTestNode>(), NewObject<UTestNode>()};
	UTestNode* Twins[3];
	for (int32 I = 0; I < 3; ++I)
	{
		Holder->Items.Add(Outers[I]);
		// All three twins share one name, which is allowed because each sits under a different
		// outer.
		Twins[I] = NewObject<UTestNode>(Outers[I], FName("ShortNameTwin"));
		Holder->Items.Add(Twins[I]);
	}
	EXPECT_EQ(FindFirstObject<UTestNode>("ShortNameTwin"), Twins[0]);
	Holder->Items.Remove(Twins[0]);
	CollectGarbage();
	EXPECT_EQ(FindFirstObject<UTestNode>("ShortNameTwin"), Twins[1]) << "the next one that took the name";
	// The latest twin goes while an earlier one remains, so the answer must not change.
	Holder->Items.Remove(Twins[2]);
	CollectGarbage();
	EXPECT_EQ(FindFirstObject<UTestNode>("ShortNameTwin"), Twins[1]);
	Holder->Items.Remove(Twins[1]);
	CollectGarbage();
	EXPECT_EQ(FindFirstObject<UTestNode>("ShortNameTwin"), nullptr);
}

TEST_F(ObjectLifetime, AMadeUpNameKeepsItsBaseWithoutTheNumberAndPassesTakenNames)
{
	UTestNode* Outer = NewObject<UTestNode>();
	Holder->Items.Add(Outer);
	// The trailing _7 is read as the name's number, so the made-up name is based on plain "Given"
	// and not on "Given_7".
	const FName Made = MakeUniqueObjectName(Outer, UTestNode::StaticClass(), FName("Given_7"));
	EXPECT_EQ(Made.GetPlainNameString(), "Given");
	ASSERT_NE(Made.GetNumber(), 0);
	// The next two names the counter would give are taken already.
	for (int32 Ahead = 1; Ahead <= 2; ++Ahead)
	{
		FName Taken("Given");
		// If Made has number n, then n + 1 and n + 2 are occupied here, and the next request has
		// to skip to n + 3 or beyond.
		Taken.SetNumber(Made.GetNumber() + Ahead);
		Holder->Items.Add(NewObject<UTestNode>(Outer, Taken));
	}
	const FName Next = MakeUniqueObjectName(Outer, UTestNode::StaticClass(), FName("Given"));
	EXPECT_EQ(Next.GetPlainNameString(), "Given");
	EXPECT_GT(Next.GetNumber(), Made.GetNumber() + 2);
	// A made-up name is only a proposal: no object has it yet, and it must be free under this
	// outer.
	EXPECT_EQ(StaticFindObjectFast(nullptr, Outer, Next), nullptr);
}

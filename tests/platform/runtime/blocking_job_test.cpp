// Blocking work: in place without a waiter, on a worker with one, what it
// throws comes back to the caller, and work nested in it runs in place.
#include "platform/runtime/blocking_job.h"
#include "platform/runtime/error.h"
#include "support/cancelling_waiter.h"

#include <QThread>
#include <gtest/gtest.h>

using testing_support::CancellingWaiter;

TEST(RunBlocking, InPlaceWithoutAWaiterOnAWorkerWithOne) {
    QThread* gui = QThread::currentThread();
    QThread* ran = nullptr;
    runtime::RunBlocking("x", [&] { ran = QThread::currentThread(); });
    EXPECT_EQ(ran, gui);

    CancellingWaiter waiter(60000);
    QThread* inner = nullptr;
    runtime::RunBlocking("afuera", [&] {
        ran = QThread::currentThread();
        runtime::RunBlocking("adentro", [&] { inner = QThread::currentThread(); });
    });
    EXPECT_NE(ran, gui);
    EXPECT_EQ(inner, ran);
    EXPECT_EQ(waiter.texts, QStringList{"afuera"});  // the nested work showed no second wait
    EXPECT_FALSE(runtime::WorkCancelled());
}

TEST(RunBlocking, WhatTheWorkThrowsReachesTheCallerAndCancelReachesTheWork) {
    CancellingWaiter waiter(50);
    try {
        runtime::RunBlocking("x", [] { throw runtime::Error(76, "sin ruta"); });
        ADD_FAILURE() << "nothing thrown";
    } catch (const runtime::Error& e) {
        EXPECT_EQ(e.Number, 76);
    }
    bool seen = false;
    runtime::RunBlocking("x", [&] {
        while (!runtime::WorkCancelled()) QThread::msleep(5);
        seen = true;
    });
    EXPECT_TRUE(seen);
    EXPECT_GE(waiter.cancelToEnd, 0);
}
